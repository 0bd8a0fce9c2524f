// Runs jobs in a child process of its own, so that a crash or a hang inside
// third-party code (a model reader) costs that job, never the process that
// asked for it. The child lives from one job to the next: jobs share its
// memory, already mapped and warm, as they would in the parent; a child
// that crashed or was stopped is replaced for the next job.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

struct ChildEnding {
    enum class Kind { Finished, Signalled, TimedOut, Ended };
    Kind kind = Kind::Finished;
    int code = 0;    // Finished: what the job returned; Ended: the child's exit status
    int signal = 0;  // Signalled
};

class WorkerProcess {
public:
    // `job` runs in the child with the request given to Run; an exception
    // escaping it counts as the job's returning 70.
    explicit WorkerProcess(std::function<int(const std::string& request)> job);
    ~WorkerProcess();  // lets the child end and waits for it
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Runs one job in the child (started when there is none). A child still
    // busy after `timeoutSeconds` (0: no limit) is killed. Throws PackError
    // when no child can be made.
    ChildEnding Run(const std::string& request, double timeoutSeconds);

    pid_t ChildId() const { return child_; }  // 0 when there is none

    // Starts the child now (Run starts one when there is none). Early is
    // cheap: while the child lives, every page the two processes shared at
    // the fork is copied when either writes to it, so a child forked while
    // the parent is still small costs the parent little.
    void Start();

private:
    void Stop(bool kill);

    std::function<int(const std::string&)> job_;
    pid_t child_ = 0;
    int requests_ = -1;  // the parent's write end
    int replies_ = -1;   // the parent's read end
};

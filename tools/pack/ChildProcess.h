// Runs a piece of work in a child process of its own, so that a crash or a
// hang inside third-party code (a model reader) costs that work, never the
// process that asked for it.
#pragma once

#include <functional>

struct ChildEnding {
    enum class Kind { Exited, Signalled, TimedOut };
    Kind kind = Kind::Exited;
    int exitCode = 0;  // Exited
    int signal = 0;    // Signalled
};

// Forks, runs `work` in the child and ends the child with its return value
// (an exception escaping `work` ends it with 70). The child takes the
// default action of every signal, so that a crash in it ends it alone and
// leaves the parent's scratch files to the parent. A child still running
// after `timeoutSeconds` (0: no limit) is killed. Throws PackError when no
// child can be made.
ChildEnding RunInChildProcess(const std::function<int()>& work, double timeoutSeconds);

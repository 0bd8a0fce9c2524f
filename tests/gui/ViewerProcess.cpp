/*
 * Starts the viewer as a child process with a private environment and tracks it through pid_,
 * which is -1 whenever no child is held. Start forks and execs, and Running, Wait and Stop reap
 * the child with waitpid and reset pid_ once it is reaped, so a child is reaped only once. Stop
 * sends SIGTERM and falls back on SIGKILL when Wait times out; the destructor calls it for a child
 * still held. WaitForWindow and Workspaces watch the program from outside, through xdotool and the
 * private TMPDIR.
 */
#include "ViewerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

// Collects only standard output, read through popen until end of file. A failed popen returns an
// empty string, the same as a command that printed nothing.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // The exit status pclose returns is dropped, so callers that need it print it themselves (as
    // with "echo exit=$?").
    pclose(pipe);
    return output;
}

// The executable is copied from TESSARINE_VIEWER_DIR, and res, locale and docs are linked only
// when the build has them.
ViewerProcess::ViewerProcess() {
    const fs::path built = TESSARINE_VIEWER_DIR;
    fs::create_directories(programDirectory());
    fs::create_directories(tmpDirectory());
    fs::create_directories(homeDirectory());
    // A copy, not a link: the program finds its folder from its own path.
    fs::copy_file(built / "tessarine-viewer", executable());
    // These are symlinks into the build, so a test that edits one of them must first replace the
    // link with a copy.
    for (const char* folder : {"res", "locale", "docs"}) {
        if (fs::exists(built / folder)) fs::create_directory_symlink(built / folder, programDirectory() + "/" + folder);
    }
}

// A child still held gets SIGTERM, five seconds, then SIGKILL.
ViewerProcess::~ViewerProcess() {
    if (pid_ > 0) Stop(5);
}

// argv and the two paths are built before fork, so the child only sets its environment and calls
// execv. If execv fails, _exit(127) ends the child without running the test process's exit
// handlers, and Wait then reports 127.
void ViewerProcess::Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> argvStorage{executable()};
    argvStorage.insert(argvStorage.end(), arguments.begin(), arguments.end());
    const std::string home = homeDirectory(), tmp = tmpDirectory();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);  // no desktop settings service here
        std::vector<char*> argv;
        // execv takes non-const char*, which std::string::data gives in C++17; argvStorage
        // outlives the call.
        for (std::string& a : argvStorage) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

// WNOHANG returns 0 while the child runs. Any other result, the pid of an ended child or -1,
// clears pid_ through the comma expression and yields false; that child's exit status is lost.
bool ViewerProcess::Running() {
    if (pid_ <= 0) return false;
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0 || (pid_ = -1, false);
}

// Polls every 100 ms. A normal exit gives its status and a death by signal gives 128 plus the
// signal, e.g. SIGTERM (15) gives 143. With a timeout of 0 the loop never runs and -1 comes back
// at once.
int ViewerProcess::Wait(int timeoutSeconds) {
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

int ViewerProcess::Stop(int timeoutSeconds) {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const int status = Wait(timeoutSeconds);
    // Wait leaves pid_ set only on timeout, so SIGKILL goes only to a child still running. The
    // result stays -1.
    if (status == -1 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    return status;
}

// The title goes into an anchored regular expression inside single quotes, so regex characters
// such as the '.' in "Export a log file." match any character. With a timeout of 0 it checks
// exactly once.
bool ViewerProcess::WaitForWindow(const std::string& title, int timeoutSeconds) const {
    // Looks again until the deadline rather than using xdotool's own wait:
    // a window that goes away while xdotool reads it (GTK's short-lived
    // helper windows at start-up) makes xdotool give up with an X error.
    const std::string command = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // Any output is at least one window id.
        if (!RunCommand(command).empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// rfind at position 0 is a prefix test for "QXTmp_". The entries come in directory_iterator order,
// which is unspecified.
std::vector<std::string> ViewerProcess::Workspaces() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(tmpDirectory()))
        if (entry.path().filename().string().rfind("QXTmp_", 0) == 0) found.push_back(entry.path().string());
    return found;
}

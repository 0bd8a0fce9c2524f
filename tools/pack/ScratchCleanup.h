// Removes the packer's scratch folders and half-written files on every way
// out: the owners remove them on normal returns and exceptions, and a
// signal handler removes what is still registered when the process is
// interrupted (SIGINT, SIGTERM, SIGHUP) or crashes (SIGSEGV, SIGBUS,
// SIGABRT, SIGFPE, SIGILL), then lets the signal take its usual course.
#pragma once

#include <string>

class ScratchCleanup {
public:
    // Installs the handlers once for the process.
    static void InstallSignalHandlers();

    // Registers a folder tree or a file to remove if a signal ends the
    // process; returns a slot for Forget, or -1 when every slot is taken
    // (the path is then only removed by its owner).
    static int Remember(const std::string& path);
    static void Forget(int slot);

    // In a child process: forgets every path (they belong to the parent)
    // and gives every signal its default action again, so that a child
    // that crashes or is stopped removes nothing of its parent's.
    static void LeaveToParent();

    // Removes a folder tree (or a file) using only calls that are safe in a
    // signal handler; returns false when something could not be removed.
    static bool RemoveTree(const char* path);
};

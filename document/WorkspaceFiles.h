// The workspace: a private directory under the system temporary directory,
// named "QXTmp_" + GUID text, that holds an unpacked package while it is open;
// and the directory helpers the program uses around it.
#pragma once

#include <string>
#include <vector>

#include "WorkspaceLock.h"

extern const char* const kTempPrefix;     // "QXTmp_"
extern const char* const kLockFileName;   // "lock.txt"

// The system temporary directory (honours TMPDIR), without a trailing separator.
std::string TemporaryDirectory();

// Creates a new workspace directory and takes its lock. Throws
// std::runtime_error when the directory or the lock file cannot be created.
void CreateWorkspace(std::string& workspacePath, WorkspaceLock& lock);

// Removes every workspace directory under the temporary directory whose lock
// is not held by a running instance (a workspace without "lock.txt" too).
void RemoveStaleWorkspaces();

// Deletes a directory with everything below it; failures are ignored.
// Symbolic links are removed, never followed.
void RemoveDirectoryTree(const std::string& directory);

// Copies a directory tree, creating the destination and overwriting files;
// failures of single entries are ignored and the walk goes on.
void CopyDirectoryTree(const std::string& source, const std::string& destination);

// Appends the full path of every file below `directory` (hidden ones too).
void ListFilesRecursive(const std::string& directory, std::vector<std::string>& files);

// The program folder (resources, catalogues, documents beside it), with a
// trailing separator: the directory holding the running executable, unless a
// program that runs on the viewer's folder from elsewhere has named it.
std::string ProgramDirectory();
void SetProgramDirectory(const std::string& directory);

// "<program directory>/res/<subDirectory>/".
std::string ResourceDirectory(const std::string& subDirectory);

/*
 * Tests the workspace helpers: GUID strings, creating a locked workspace directory, removing stale
 * workspaces, copying, listing and removing directory trees, and finding the program's resource
 * directory. A workspace is a directory with a QXTmp_ prefix under the temporary directory,
 * holding a lock.txt that a running process holds with flock. ScopedTmpDir makes a TempDirectory
 * the temporary directory, so created workspaces land inside it. The stale clean-up test forks a
 * child that holds one lock, and uses two pipes to order the steps of the two processes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "GuidString.h"
#include "TempDirectory.h"
#include "WorkspaceFiles.h"
#include "WorkspaceLock.h"

namespace fs = std::filesystem;

TEST(GuidString, HasTheFixedUpperCaseLayoutAndIsNew) {
    // Eight, four, four and sixteen upper-case hex digits joined by three dashes, 35 characters in
    // all.
    const std::regex layout("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{16}");
    const std::string a = MakeGuidString(), b = MakeGuidString();
    EXPECT_TRUE(std::regex_match(a, layout)) << a;
    EXPECT_EQ(a.size(), 35u);
    EXPECT_NE(a, b);
    // Fixed bytes give a fixed expected string, so the formatting can be checked apart from the
    // random source.
    const std::uint8_t bytes[16] = {0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0x01, 0xEF,
                                    0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(FormatGuidString(bytes), "12345678-ABCD-EF01-0123456789ABCDEF");
}

TEST(Workspace, IsCreatedLockedUnderTheTemporaryDirectory) {
    TempDirectory temp;
    ScopedTmpDir tmp(temp.path());
    std::string path;
    WorkspaceLock lock;
    // CreateWorkspace fills in the path and leaves the lock held by this process.
    CreateWorkspace(path, lock);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(temp.path()));
    EXPECT_EQ(fs::path(path).filename().string().rfind("QXTmp_", 0), 0u);
    EXPECT_TRUE(fs::exists(path + "/lock.txt"));
    EXPECT_TRUE(lock.IsHeld());
    WorkspaceLock second;
    EXPECT_FALSE(second.TryAcquireExisting(path + "/lock.txt"));  // flock is per open file
}

TEST(Workspace, StaleCleanUpKeepsOnlyWorkspacesWhoseLockARunningProcessHolds) {
    TempDirectory temp;
    ScopedTmpDir tmp(temp.path());
    const std::string held = temp / "QXTmp_HELD", unheld = temp / "QXTmp_UNHELD", noLock = temp / "QXTmp_NOLOCK",
                      other = temp / "Other";
    for (const auto& d : {held, unheld, noLock, other}) fs::create_directory(d);
    std::ofstream(held + "/lock.txt") << "";
    std::ofstream(unheld + "/lock.txt") << "";
    std::ofstream(noLock + "/data") << "x";
    // A link named like a workspace must not lead the clean-up elsewhere.
    fs::create_directory(temp / "victim");
    std::ofstream(temp / "victim/keep") << "x";
    fs::create_directory_symlink(temp / "victim", temp / "QXTmp_LINK");

    // ready tells the parent that the child has tried the lock; release lets the child exit only
    // after the first clean-up, so the lock is held throughout it.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WorkspaceLock lock;
        // The child opens the lock file itself, so its flock belongs to its own open file.
        const char answer = lock.TryAcquireExisting(held + "/lock.txt") ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    // Only the held workspace and the directory without the prefix survive; a workspace with no
    // lock file counts as stale.
    RemoveStaleWorkspaces();
    EXPECT_TRUE(fs::exists(held));
    EXPECT_FALSE(fs::exists(unheld));
    EXPECT_FALSE(fs::exists(noLock));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(temp / "victim/keep"));

    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status;
    // Once the child has exited its lock is gone, so the same workspace is stale on the next
    // clean-up.
    waitpid(child, &status, 0);
    RemoveStaleWorkspaces();
    EXPECT_FALSE(fs::exists(held));
}

TEST(DirectoryTree, CopyListAndRemove) {
    TempDirectory temp;
    const std::string src = temp / "src";
    fs::create_directories(src + "/sub/deeper");
    std::ofstream(src + "/a.txt") << "a";
    std::ofstream(src + "/.hidden") << "h";
    std::ofstream(src + "/sub/deeper/b.txt") << "b";
    fs::create_directories(temp / "dst");
    std::ofstream(temp / "dst/a.txt") << "old content";

    // The copy must overwrite the a.txt already in dst and bring hidden files and nested
    // directories along.
    CopyDirectoryTree(src, temp / "dst");
    std::vector<std::string> files;
    ListFilesRecursive(temp / "dst", files);
    // The listing order is not fixed, so the full file paths are sorted before comparing;
    // directories themselves are not listed.
    std::sort(files.begin(), files.end());
    const std::string dst = temp / "dst/";
    EXPECT_EQ(files, (std::vector<std::string>{dst + ".hidden", dst + "a.txt", dst + "sub/deeper/b.txt"}));
    std::ifstream in(dst + "a.txt");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "a");

    RemoveDirectoryTree(temp / "dst");
    EXPECT_FALSE(fs::exists(temp / "dst"));
    RemoveDirectoryTree(temp / "never-existed");  // failures are ignored
}

TEST(ResourceDirectory, IsResUnderTheProgramDirectory) {
    // /proc/self/exe resolves to the running test binary; the expected program directory ends with
    // a slash.
    const std::string programDirectory = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(ProgramDirectory(), programDirectory);
    EXPECT_EQ(ResourceDirectory("skybox"), programDirectory + "res/skybox/");
}

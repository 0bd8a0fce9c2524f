// Replacing a file the user already has: a write that fails part way (here a
// file-size limit standing in for a full disk) must leave the old file whole.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

#include "FileReplacement.h"
#include "TempDirectory.h"

namespace {

// A missing file gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry is counted, the file under test included, so 1 means nothing was left beside it.
std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += !entry.path().empty();
    return count;
}

// Lowers the largest file this process may write, as a full disk would stop
// a write part way; writes past it fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, which lets the destructor raise it again. Ignoring SIGXFSZ
    // turns a write past the limit into an EFBIG failure instead of killing the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is restored before the signal handler, so no write can pass the lowered size while
    // SIGXFSZ is back at its default.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

// The limit lives inside the try, so it is lifted before the checks read the file. 64 KiB against
// a 4096-byte limit makes the write fail part way, and the error message must name the path.
TEST(FileReplacement, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoPartialOne) {
    TempDirectory dir;
    const std::string path = dir / "view.png";
    std::ofstream(path, std::ios::binary) << "the old image";
    const std::string large(64 * 1024, 'x');
    try {
        FileSizeLimit limit(4096);
        ReplaceFileContents(path, large.data(), large.size());
        ADD_FAILURE() << "a write past the size limit was reported as done";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(Contents(path), "the old image");
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "a temporary file was left beside the image";
}

// Masking with 07777 keeps only the permission bits, which must stay 0640 after the replacement.
// The second half shows the same call also creates a file that does not yet exist.
TEST(FileReplacement, ACompleteWriteReplacesTheFileAndKeepsItsPermissions) {
    TempDirectory dir;
    const std::string path = dir / "view.png";
    std::ofstream(path, std::ios::binary) << "the old image";
    chmod(path.c_str(), 0640);
    const std::string fresh = "the new image, longer than the old one";
    ReplaceFileContents(path, fresh.data(), fresh.size());
    EXPECT_EQ(Contents(path), fresh);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);

    const std::string created = dir / "new.bmp";
    ReplaceFileContents(created, fresh.data(), fresh.size());
    EXPECT_EQ(Contents(created), fresh);
}

// The failure must name the path, and the missing folder must not be created on the way.
TEST(FileReplacement, AFolderThatIsMissingIsNamedInTheFailure) {
    TempDirectory dir;
    const std::string path = dir / "missing/view.png";
    try {
        ReplaceFileContents(path, "x", 1);
        ADD_FAILURE() << "a write into a missing folder was reported as done";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace

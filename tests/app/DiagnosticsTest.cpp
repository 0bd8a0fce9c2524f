/*
 * Checks the diagnostic helpers in three parts. The first is the error line format, as
 * FormatErrorLine returns it and as LogError delivers it to the engine log, caught through a
 * listener. The second is profile sections timed from two threads into the shared ProfileTable
 * singleton. The third is the log archive: logs gathered from QXTmp_ workspace folders under the
 * test's temp folder, named by modification time, zipped and then checked with the unzip tool.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <wx/init.h>

#include <OgreLog.h>
#include <OgreLogManager.h>

#include "Diagnostics.h"
#include "LogArchiveExport.h"
#include "ProfileTable.h"
#include "TempDirectory.h"

namespace fs = std::filesystem;

namespace {
// Keeps every line the engine log receives.
class LogLines : public Ogre::LogListener {
public:
    // Keeps only the message text; level, debug flag and log name are ignored.
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override {
        lines.push_back(message);
    }
    std::vector<std::string> lines;
};
}  // namespace

// The line as LogError writes it into the engine log, not only as formatted.
TEST(Diagnostics, ErrorLineFormat) {
    EXPECT_EQ(FormatErrorLine("MainFrame", 666, "MainFrame::OpenFile", "Invalid format - scene.dat"),
              "MainFrame, 666, MainFrame::OpenFile() -> Invalid format - scene.dat");
    Ogre::LogManager logs;
    // The second argument makes this the default log, so LogError writes here; the last one
    // suppresses file output so the test leaves no log file behind.
    Ogre::Log* log = logs.createLog("diagnostics-test.log", true, false, true);
    LogLines lines;
    log->addListener(&lines);
    LogError("MainFrame", 666, "MainFrame::OpenFile", "Invalid format - scene.dat");
    // Percent signs, quotes and %s/%d must come through literally, so the message text must not be
    // used as a format string.
    LogError("QxData", 7, "QxData::Open", wxString::FromUTF8("50% of \"x\" %s %d"));
    log->removeListener(&lines);
    EXPECT_EQ(lines.lines, (std::vector<std::string>{
                               "MainFrame, 666, MainFrame::OpenFile() -> Invalid format - scene.dat",
                               "QxData, 7, QxData::Open() -> 50% of \"x\" %s %d"}));
}

TEST(Diagnostics, ProfileSectionsBecomeDurationsUnderConcurrentUse) {
    ProfileTable& table = ProfileTable::Instance();
    // ProfileTable is process-wide, so it is cleared first to keep sections left by other tests
    // out of the snapshot.
    table.Clear();
    // The worker's whole loop, timed around it: its last section lies inside.
    double workerSeconds = 0;
    // The worker opens and closes its own section 1000 times while the main thread holds another
    // one open, so the table is written from two threads at once.
    std::thread worker([&workerSeconds] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) {
            ProfileBegin("worker");
            ProfileEnd("worker");
        }
        workerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    ProfileBegin("ipprKDTreeBuildAlloc()");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ProfileEnd("ipprKDTreeBuildAlloc()");
    worker.join();
    const auto snapshot = table.Snapshot();
    ASSERT_EQ(snapshot.size(), 2u);
    // The 20 ms sleep bounds the duration from below, and 0.019 allows for clock granularity. The
    // 10 s ceiling would catch a start timestamp left in place of a duration.
    EXPECT_GE(snapshot.at("ipprKDTreeBuildAlloc()"), 0.019);
    EXPECT_LT(snapshot.at("ipprKDTreeBuildAlloc()"), 10.0);
    // An ended section holds its duration, never the start time it held
    // while running (seconds since the clock's epoch, far longer).
    EXPECT_GE(snapshot.at("worker"), 0.0);
    // Every worker section lies inside the timed loop, so its recorded duration can't exceed the
    // loop's total.
    EXPECT_LE(snapshot.at("worker"), workerSeconds);
    table.Clear();
    EXPECT_TRUE(table.Snapshot().empty());
}

TEST(LogArchive, CollectsWorkspaceLogsNamedByModificationTime) {
    wxInitializer wx;
    TempDirectory temp;
    ScopedTmpDir tmp(temp.path());
    // Entry names come from local modification time, so pinning the zone to UTC fixes the expected
    // name on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // Only QXTmp_ folders that hold a Tessarine.log count: QXTmp_C has no log and Other doesn't
    // match the prefix, which leaves two.
    for (const char* name : {"QXTmp_A", "QXTmp_B", "QXTmp_C", "Other"}) fs::create_directory(temp / name);
    for (const char* name : {"QXTmp_A", "QXTmp_B", "Other"}) std::ofstream(temp / name + "/Tessarine.log") << name;
    // Two logs modified in the same second give two entries of the same name.
    const utimbuf when{1700000000, 1700000000};
    utime((temp / "QXTmp_A/Tessarine.log").c_str(), &when);
    utime((temp / "QXTmp_B/Tessarine.log").c_str(), &when);

    const std::vector<std::string> logs = CollectLogFiles(true);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(LogEntryName(logs[0]), "231114_221320.log");

    const std::string archive = temp / "TessarineLog.zip";
    // The return value is the number of entries written; both logs go in even though their names
    // collide.
    EXPECT_EQ(WriteLogArchive(archive, logs), 2);
    // A real unzip lists and tests the archive.
    const std::string list = "unzip -tq '" + archive + "' >/dev/null";
    EXPECT_EQ(std::system(list.c_str()), 0);
    // grep -c counts the entries with exactly that name, and test exits 0 only when the count is
    // 2.
    const std::string count = "test $(unzip -Z1 '" + archive + "' | grep -c '^231114_221320.log$') -eq 2";
    EXPECT_EQ(std::system(count.c_str()), 0);
}

TEST(LogArchive, NothingFoundLeavesNoArchive) {
    wxInitializer wx;
    TempDirectory temp;
    ScopedTmpDir tmp(temp.path());
    fs::create_directory(temp / "QXTmp_EMPTY");
    const std::string archive = temp / "out.zip";
    // With no logs found, the count is 0 and no zip file is created at all.
    EXPECT_EQ(WriteLogArchive(archive, CollectLogFiles(true)), 0);
    EXPECT_FALSE(fs::exists(archive));
}

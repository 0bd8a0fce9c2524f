/*
 * Tests for QxData's Open and Reset. Each test builds a package archive in a temporary directory
 * with RawZipWriter, opens it against a workspace directory, and inspects the loaded document.
 * Open is checked for the records, version and name map it reads, and for the overlays directory
 * it prepares. It is also checked for showing and then closing the progress window, both on
 * success and when it throws. The runtime_error messages for a damaged or incomplete package are
 * checked as well. Reset is checked to clear what Open loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "NameMapFile.h"
#include "QxData.h"
#include "PresetsFile.h"
#include "RawZipWriter.h"
#include "SceneRecordsFile.h"
#include "TempDirectory.h"

namespace fs = std::filesystem;

namespace {
// Progress sink that keeps the last message shown and whether the window is still open, so a test
// can see that Open showed it and then closed it, even after an exception.
class RecordingProgress : public IOpenProgress {
public:
    void Show(const std::string& message) override {
        shown = message;
        open = true;
    }
    void Close() override { open = false; }
    std::string shown;
    bool open = false;
};

// Copies the bytes one-to-one into a string, because RawZipWriter::AddFile takes string contents
// while the encoders return byte vectors.
std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Writes a package with the given scene.dat bytes and fixed companion parts: a name map with the
// single entry GEN-1 -> mylamp, an empty scene.zip and a presets file with no presets at the
// current scene version.
void WritePackage(const std::string& path, const std::string& sceneDat) {
    RawZipWriter zip;
    zip.AddFile("scene.dat", sceneDat);
    zip.AddFile("name_map.dat", AsString(EncodeNameMap({{"GEN-1", "mylamp"}})));
    zip.AddFile("scene.zip", "");
    zip.AddFile("presets.dat", AsString(EncodePresets({}, kCurrentSceneVersion)));
    zip.WriteTo(path);
}
}  // namespace

TEST(QxData, OpenReadsTheRecordsAndPreparesTheOverlaysDirectory) {
    TempDirectory temp;
    SceneRecords records;
    // The version is set on the records and also passed to the encoder; fileVersion() is expected
    // to report 2003 afterwards.
    records.version = 2003;
    records.objectSets.resize(2);
    records.objectSets[1].entities.resize(3);
    WritePackage(temp / "Viewer.zts", AsString(EncodeSceneRecords(records, 2003)));
    fs::create_directory(temp / "ws");

    QxData document(nullptr);
    RecordingProgress progress;
    ASSERT_TRUE(document.Open(temp / "Viewer.zts", temp / "ws", &progress));
    // Open shows one fixed message and has closed the window again before it returns true.
    EXPECT_EQ(progress.shown, "Loading a file...");
    EXPECT_FALSE(progress.open);
    EXPECT_EQ(document.fileVersion(), 2003u);
    ASSERT_EQ(document.objectSets().size(), 2u);
    EXPECT_EQ(document.objectSets()[1].entities.size(), 3u);
    EXPECT_EQ(document.LookUpAuthoredName("GEN-1"), "mylamp");
    // Open creates an overlays subdirectory inside the workspace given as the second argument.
    EXPECT_TRUE(fs::is_directory(temp / "ws/overlays"));

    // After Reset the version is 2004, the highest one the records reader accepts (2005 is
    // refused), not the loaded file's 2003; the name map is emptied, so an unknown name looks up
    // as an empty string.
    document.Reset();
    EXPECT_TRUE(document.objectSets().empty());
    EXPECT_EQ(document.fileVersion(), 2004u);
    EXPECT_EQ(document.LookUpAuthoredName("GEN-1"), "");
}

// A package path that does not exist gives false before any progress message, so the window is
// only shown once a file is found.
TEST(QxData, MissingPackageReturnsFalseWithoutShowingProgress) {
    TempDirectory temp;
    QxData document(nullptr);
    RecordingProgress progress;
    EXPECT_FALSE(document.Open(temp / "Viewer.zts", temp.path(), &progress));
    EXPECT_EQ(progress.shown, "");
}

// scene.dat starts with text like the magic but is no valid record stream; the exception leaves
// Open, yet the progress window must already be closed.
TEST(QxData, DamagedRecordsThrowAndCloseTheProgressWindow) {
    TempDirectory temp;
    WritePackage(temp / "Viewer.zts", "QXSCENE but not really");
    fs::create_directory(temp / "ws");
    QxData document(nullptr);
    RecordingProgress progress;
    try {
        document.Open(temp / "Viewer.zts", temp / "ws", &progress);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid format - scene.dat");
    }
    EXPECT_FALSE(progress.open);
}

// Version 1000 predates stored lights (the records reader keeps lights only from 2001), so Open
// gives every set the two default lights.
TEST(QxData, FilesBeforeTheLightListGetTheDefaultLights) {
    TempDirectory temp;
    SceneRecords records;
    records.objectSets.resize(2);
    WritePackage(temp / "Viewer.zts", AsString(EncodeSceneRecords(records, 1000)));
    fs::create_directory(temp / "ws");
    QxData document(nullptr);
    ASSERT_TRUE(document.Open(temp / "Viewer.zts", temp / "ws"));
    for (const ObjectSet& set : document.objectSets()) {
        ASSERT_EQ(set.lights.size(), 2u);
        const SceneLight& main = set.lights[0];
        const SceneLight& head = set.lights[1];
        EXPECT_EQ(main.name, "MainLight");
        EXPECT_EQ(main.type, kSpotLight);
        EXPECT_TRUE(main.on && main.defaultOn && main.castShadows);
        EXPECT_EQ(head.name, "HeadLight");
        EXPECT_EQ(head.type, kDirectionalLight);
        EXPECT_FALSE(head.on || head.defaultOn || head.castShadows);
        EXPECT_EQ(head.direction, (Vector3f{0, 0, -1}));
        // Without a box in main.cfg the default box spans one unit each way.
        const float diagonal = std::sqrt(3.0f);
        // The range is twice the box diagonal, 2 * sqrt(3) = about 3.464, and the quadratic term
        // is 4 / range^2 = 4 / 12 = about 0.333 for this box.
        EXPECT_FLOAT_EQ(main.range, 2 * diagonal);
        EXPECT_FLOAT_EQ(main.attenuationQuadratic, 4 / ((2 * diagonal) * (2 * diagonal)));
    }
}

// The package lacks presets.dat and also scene.zip; the error names presets.dat.
TEST(QxData, APackageWithoutPresetsIsRefused) {
    TempDirectory temp;
    SceneRecords records;
    records.objectSets.resize(1);
    RawZipWriter zip;
    zip.AddFile("scene.dat", AsString(EncodeSceneRecords(records, kCurrentSceneVersion)));
    zip.AddFile("name_map.dat", AsString(EncodeNameMap({})));
    zip.WriteTo(temp / "Viewer.zts");
    fs::create_directory(temp / "ws");
    QxData document(nullptr);
    try {
        document.Open(temp / "Viewer.zts", temp / "ws");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid format - presets.dat");
    }
}

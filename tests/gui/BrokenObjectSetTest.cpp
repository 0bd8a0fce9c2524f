// A package whose second object set names a mesh its resource archive lacks,
// given to the headless renderer.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>


#include "PresetsFile.h"
#include "SceneRecordsFile.h"
#include "TempDirectory.h"
#include "ViewPreset.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo with one mesh of the second set taken out of its resource
// archive: a mesh the first set does not use. Gives the package, the mesh's
// name and the number of a view preset of the second set.
struct BrokenPackage {
    std::string path;
    std::string mesh;
    int presetNumber = 0;
};

BrokenPackage MakeBrokenDemo(const TempDirectory& folder) {
    BrokenPackage broken;
    const std::string unpacked = folder / "broken";
    RunCommand("mkdir -p '" + unpacked + "' && cd '" + unpacked + "' && unzip -q -o '" +
               std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts'");
    const SceneRecords records = ReadSceneRecords(unpacked);
    if (records.objectSets.size() < 2) return broken;
    std::set<std::string> first;
    for (const EntityPlacement& p : records.objectSets[0].entities) first.insert(p.meshName);
    for (const EntityPlacement& p : records.objectSets[1].entities)
        if (!first.count(p.meshName)) {
            broken.mesh = p.meshName + ".mesh";
            break;
        }
    if (broken.mesh.empty()) return broken;
    const std::string entry = Trim(RunCommand("cd '" + unpacked + "' && unzip -Z1 scene.zip | grep -F '" + broken.mesh +
                                              "' | head -1"));
    if (entry.empty()) return {};
    RunCommand("cd '" + unpacked + "' && zip -q -d scene.zip '" + entry + "' && zip -q -r '" + unpacked + ".zts' .");
    const PresetList presets = ReadPresetsFile(unpacked, records.version);
    for (std::size_t i = 0; i < presets.size() && i < 9; ++i)
        if (const auto* view = dynamic_cast<const ViewPreset*>(presets[i].get()); view && view->objectSet == 1) {
            broken.presetNumber = static_cast<int>(i) + 1;
            break;
        }
    broken.path = unpacked + ".zts";
    return broken;
}

}  // namespace

// The headless renderer on the preset of the broken set ends with status 1
// and names the mesh instead of hanging. (The viewer's side is in the
// presets frame tests, in process.)
TEST(BrokenObjectSet, TheRenderToolEndsWithStatusOneNamingTheMissingMesh) {
    TempDirectory folder;
    const BrokenPackage broken = MakeBrokenDemo(folder);
    ASSERT_FALSE(broken.path.empty()) << "no mesh of the second set alone in the demo";
    ASSERT_GT(broken.presetNumber, 0) << "no view preset of the second set among the first nine";
    const std::string errors = folder / "stderr.txt";
    const std::string command = "env -u DISPLAY timeout 300 " + std::string(TESSARINE_TOOLS_DIR) +
                                "/tessarine-render '" + broken.path + "' --preset " +
                                std::to_string(broken.presetNumber) + " --size 160x90 --out '" +
                                (folder / "out") + "' 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << ReadText(errors);
    EXPECT_NE(ReadText(errors).find(broken.mesh), std::string::npos) << ReadText(errors);
}

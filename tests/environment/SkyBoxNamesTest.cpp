// The sky boxes offered: "Default" first, then the files of the folder by
// base name, without the reserved "default" and "dummy".
#include <gtest/gtest.h>

#include "SkyBoxNames.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

TEST(SkyBoxNames, DefaultFirstThenTheFilesWithoutTheReservedNames) {
    const std::vector<std::string> files = {
        "/p/res/skybox/ClearNoon.zip", "/p/res/skybox/default.zip", "/p/res/skybox/Dummy.zip",
        "/p/res/skybox/more/Golden.Hour.zip", "/p/res/skybox/DEFAULT.ZIP", "/p/res/skybox/dUmMy", "/p/res/skybox/Plain",
        "/p/res/skybox/.hidden"};
    const std::vector<std::string> expected = {"Default", "ClearNoon", "Golden.Hour", "Plain", ".hidden"};
    EXPECT_EQ(SkyBoxNames(files), expected);
    EXPECT_EQ(SkyBoxNames({}), std::vector<std::string>{"Default"});
    EXPECT_EQ(SkyBoxMaterialName("ClearNoon"), "Ostravan/SkyBox/ClearNoon");
    EXPECT_EQ(SkyBoxMaterialName(kDefaultSkyBoxName), "Ostravan/SkyBox/Default");
}

// The names the program asks the engine for are the materials the shipped sky
// boxes define: every box offered by its file name, and the reserved dummy
// the simulated sky swaps in (a box whose name and material differ would
// show the engine's default instead).
TEST(SkyBoxNames, EveryShippedBoxDefinesTheMaterialItsNameAsksFor) {
    const std::string folder = std::string(TESSARINE_SOURCE_DIR) + "/res/skybox";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    const std::vector<std::string> names = SkyBoxNames(files);
    ASSERT_GE(names.size(), 3u) << "the shipped boxes were not found in " << folder;
    std::vector<std::pair<std::string, std::string>> wanted;  // archive, material
    for (const std::string& name : names) wanted.emplace_back(folder + "/" + name + ".zip", SkyBoxMaterialName(name));
    wanted.emplace_back(folder + "/dummy.zip", kDummySkyBoxMaterial);
    for (const auto& [archive, material] : wanted) {
        SCOPED_TRACE(archive);
        const std::string command = "unzip -p '" + archive + "' '*.material'";
        std::string scripts;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) scripts.append(buffer, n);
            pclose(pipe);
        }
        EXPECT_NE(scripts.find("material " + material + "\n"), std::string::npos) << "no material " << material;
    }
}

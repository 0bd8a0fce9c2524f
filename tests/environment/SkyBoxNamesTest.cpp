// The sky boxes offered: "Default" first, then the files of the folder by
// base name, without the reserved "default" and "dummy".
#include <gtest/gtest.h>

#include "SkyBoxNames.h"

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
    EXPECT_STREQ(kDummySkyBoxMaterial, "Ostravan/SkyBox/Dummy");
}

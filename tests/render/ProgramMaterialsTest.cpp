// The materials the program ships in res/material parse without errors and
// give what the code that names them relies on.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <string>

namespace {
class ErrorCounter : public Ogre::LogListener {
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override {
        // Matching "rror" catches both "Error" and "error". Messages are collected rather than
        // counted, so a failure prints their text.
        if (level == Ogre::LML_CRITICAL || message.find("rror") != std::string::npos) errors += message + "\n";
    }
    std::string errors;
};
}  // namespace

TEST(ProgramMaterials, GizmoMaterialIsAConstantColourDrawnOverTheScene) {
    Ogre::LogManager logs;
    // The log is created as the default log with file output suppressed, so every engine message
    // reaches the listener and no file is written.
    Ogre::Log* log = logs.createLog("program-materials-test.log", true, false, true);
    ErrorCounter counter;
    log->addListener(&counter);
    {
        // Empty plugin, config and log names load nothing. The inner scope destroys the root
        // before the listener is removed, so errors logged during shutdown still count.
        Ogre::Root root("", "", "");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(std::string(TESSARINE_SOURCE_DIR) + "/res/material", "FileSystem",
                                   Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        // This step parses the material scripts, and script errors arrive only through the log, so
        // the listener has to be attached first.
        groups.initialiseAllResourceGroups();

        Ogre::MaterialPtr gizmo = Ogre::MaterialManager::getSingleton().getByName(
            "GizmoMaterial##QX", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        ASSERT_TRUE(gizmo);
        Ogre::Pass* pass = gizmo->getTechnique(0)->getPass(0);
        EXPECT_FALSE(pass->getDepthCheckEnabled());
        EXPECT_FALSE(pass->getDepthWriteEnabled());
        EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(0, 0, 0, 1));
        EXPECT_EQ(pass->getAmbient(), Ogre::ColourValue(0, 0, 0, 1));
        const Ogre::ColourValue emissive = pass->getSelfIllumination();
        EXPECT_GT(emissive.r + emissive.g + emissive.b, 1.0f) << "the marker would be dark";
    }
    log->removeListener(&counter);
    EXPECT_EQ(counter.errors, "");
}

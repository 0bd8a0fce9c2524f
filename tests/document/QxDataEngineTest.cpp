// The document's engine side on a real engine without a render window:
// object-set switches keep the nodes of identical instances.
#include <gtest/gtest.h>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreTextureManager.h>

#include <filesystem>
#include <map>

#include "QxData.h"
#include "TempDirectory.h"

namespace fs = std::filesystem;

namespace {
class HeadlessEngine : public ::testing::Test {
protected:
    void SetUp() override {
        logs_ = new Ogre::LogManager();
        logs_->createLog("qxdata-engine-test.log", true, false, true);
        root_ = new Ogre::Root("", "", "");
        buffers_ = new Ogre::DefaultHardwareBufferManager();
        textures_ = new Ogre::DefaultTextureManager();
        Ogre::MaterialManager::getSingleton().initialise();
    }
    void TearDown() override {
        document_.reset();
        Ogre::MaterialManager::getSingleton().removeAll();
        delete textures_;  // before the root: it unregisters from the resource groups
        delete root_;
        delete buffers_;
        delete logs_;
    }
    std::unique_ptr<QxData> document_;
    Ogre::LogManager* logs_ = nullptr;
    Ogre::Root* root_ = nullptr;
    Ogre::DefaultHardwareBufferManager* buffers_ = nullptr;
    Ogre::TextureManager* textures_ = nullptr;
};

std::string NodeName(const EntityPlacement& placement) {
    return placement.node ? placement.node->getName() : std::string("(none)");
}

bool Same(const EntityPlacement& a, const EntityPlacement& b) {
    return a.meshName == b.meshName && a.position == b.position && a.scale == b.scale &&
           a.orientation == b.orientation && a.collidable == b.collidable;
}
}  // namespace

TEST_F(HeadlessEngine, SwitchingSetsRecreatesOnlyTheDifferingInstances) {
    TempDirectory temp;
    const std::string package = std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";
    ASSERT_TRUE(fs::exists(package)) << "the demo package is built with the program";
    fs::create_directory(temp / "ws");
    document_ = std::make_unique<QxData>(root_);
    ASSERT_TRUE(document_->Open(package, temp / "ws"));
    ASSERT_GE(document_->objectSets().size(), 2u);
    EXPECT_GE(document_->presets().size(), 7u) << "five views, a camera animation and a tour";

    // Select set 0 explicitly (the stored index may name either set).
    document_->SelectObjectSet(0);
    const std::vector<EntityPlacement>& first = document_->objectSets()[0].entities;
    std::map<std::string, int> nodesOfFirst;
    for (const EntityPlacement& p : first) ++nodesOfFirst[NodeName(p)];
    const int countBefore = document_->nodeCounter();
    EXPECT_TRUE(document_->objectSets()[0].collision.IsReady());

    document_->SelectObjectSet(1);
    const std::vector<EntityPlacement>& second = document_->objectSets()[1].entities;
    std::vector<bool> used(first.size(), false);
    int created = 0;
    for (const EntityPlacement& p : second) {
        ASSERT_NE(p.node, nullptr);
        bool kept = false;
        for (std::size_t o = 0; o < first.size() && !kept; ++o) {
            if (used[o] || !Same(first[o], p)) continue;
            used[o] = kept = true;
        }
        const int number = std::stoi(NodeName(p).substr(4));
        if (kept) {
            EXPECT_LT(number, countBefore) << "an identical instance got a new node";
        } else {
            EXPECT_GE(number, countBefore) << "a differing instance reused a node";
            ++created;
        }
    }
    EXPECT_GT(created, 0) << "the demo's sets differ in a few pieces";
    EXPECT_EQ(document_->nodeCounter(), countBefore + created);
    for (const EntityPlacement& p : first) EXPECT_EQ(p.node, nullptr);
    EXPECT_FALSE(document_->objectSets()[0].collision.IsReady());
    EXPECT_TRUE(document_->objectSets()[1].collision.IsReady());

    // The head light follows the camera after every switch.
    Ogre::Light* headLight = document_->sceneManager()->getLight("HeadLight");
    EXPECT_EQ(headLight->getParentSceneNode(), document_->camera()->getParentSceneNode());

    const int counter = document_->nodeCounter();
    document_->SelectObjectSet(1);  // the current set again: nothing changes
    EXPECT_EQ(document_->nodeCounter(), counter);
}

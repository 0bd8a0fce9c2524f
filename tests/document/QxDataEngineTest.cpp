// The document's engine side on a real engine without a render window:
// object-set switches keep the nodes of identical instances.
#include <gtest/gtest.h>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreTextureManager.h>

#include <filesystem>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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

// A stored set index that names no set (a hand-edited or damaged main.cfg)
// opens the nearest set rather than an empty scene, and the log says so.
TEST_F(HeadlessEngine, AStoredSetIndexOutsideTheSetsOpensTheNearestSet) {
    const std::string demo = std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";
    ASSERT_TRUE(fs::exists(demo)) << "the demo package is built with the program";
    struct LogLines : Ogre::LogListener {
        std::vector<std::string> lines;
        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override {
            lines.push_back(message);
        }
    } log;
    logs_->getDefaultLog()->addListener(&log);
    struct Case {
        int stored;
        int shown;  // -1: the last set
    };
    for (const Case c : {Case{99, -1}, Case{-5, 0}}) {
        SCOPED_TRACE(c.stored);
        TempDirectory temp;
        // The demo package again, its main.cfg naming set `stored`.
        const std::string edit = "cd '" + temp.path() + "' && mkdir files && cd files && unzip -q '" + demo +
                                 "' && sed -i 's/^CurrentObjectSetIndex=.*/CurrentObjectSetIndex=" +
                                 std::to_string(c.stored) + "/' main.cfg && grep -q '^CurrentObjectSetIndex=" +
                                 std::to_string(c.stored) + "$' main.cfg && zip -q -r ../edited.zts .";
        ASSERT_EQ(std::system(edit.c_str()), 0) << edit;
        fs::create_directory(temp / "ws");
        log.lines.clear();
        document_ = std::make_unique<QxData>(root_);
        ASSERT_TRUE(document_->Open(temp / "edited.zts", temp / "ws"));
        const int sets = static_cast<int>(document_->objectSets().size());
        const int expected = c.shown < 0 ? sets - 1 : c.shown;
        EXPECT_EQ(document_->currentObjectSet(), expected) << "the scene opened empty";
        EXPECT_NE(document_->CurrentSet(), nullptr);
        bool logged = false;
        for (const std::string& line : log.lines)
            logged = logged || line.find("CurrentObjectSetIndex " + std::to_string(c.stored) + " names no object set") !=
                                   std::string::npos;
        EXPECT_TRUE(logged) << "the repair was not logged";
        document_.reset();
    }
    logs_->getDefaultLog()->removeListener(&log);
}

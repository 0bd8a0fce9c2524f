// The document's engine side on a real engine without a render window:
// object-set switches keep the nodes of identical instances.
#include <gtest/gtest.h>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "QxData.h"
#include "RenderingMan.h"
#include "TempDirectory.h"

namespace fs = std::filesystem;

namespace {
// Brings up a minimal engine for each test: a log, a root with no plugin or config files,
// in-memory hardware buffers, and a texture manager, with no render window. TearDown releases the
// document first, since it holds engine objects, then the managers.
class HeadlessEngine : public ::testing::Test {
protected:
    void SetUp() override {
        logs_ = new Ogre::LogManager();
        // Registers a default log that writes no debugger output and no file. Because the log
        // manager exists before the root, the root uses it.
        logs_->createLog("qxdata-engine-test.log", true, false, true);
        root_ = new Ogre::Root("", "", "");
        // Supplies in-memory buffers, so meshes can load without a render system.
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

// Instances without a node show as "(none)", so the per-node counts still include them.
std::string NodeName(const EntityPlacement& placement) {
    return placement.node ? placement.node->getName() : std::string("(none)");
}

// Compares every field except the node, so two placements match when they describe the same
// instance wherever they hang.
bool Same(const EntityPlacement& a, const EntityPlacement& b) {
    return a.meshName == b.meshName && a.position == b.position && a.scale == b.scale &&
           a.orientation == b.orientation && a.collidable == b.collidable;
}
}  // namespace

TEST_F(HeadlessEngine, SwitchingSetsRecreatesOnlyTheDifferingInstances) {
    TempDirectory temp;
    // TESSARINE_VIEWER_DIR comes from the build, which places the demo package there.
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
    // Each instance of the first set can be claimed only once, so repeated identical instances
    // pair up one to one.
    std::vector<bool> used(first.size(), false);
    int created = 0;
    for (const EntityPlacement& p : second) {
        ASSERT_NE(p.node, nullptr);
        bool kept = false;
        for (std::size_t o = 0; o < first.size() && !kept; ++o) {
            if (used[o] || !Same(first[o], p)) continue;
            used[o] = kept = true;
        }
        // Reads the number after the node name's first four characters. Numbers below countBefore
        // belong to nodes made before the switch.
        const int number = std::stoi(NodeName(p).substr(4));
        if (kept) {
            EXPECT_LT(number, countBefore) << "an identical instance got a new node";
        } else {
            EXPECT_GE(number, countBefore) << "a differing instance reused a node";
            ++created;
        }
    }
    EXPECT_GT(created, 0) << "the demo's sets differ in a few pieces";
    // The counter rises by exactly the number of instances built fresh, so no kept instance got a
    // node as a side effect.
    EXPECT_EQ(document_->nodeCounter(), countBefore + created);
    // After the switch the first set holds no nodes and no ready collision tree; both now belong
    // to the second set.
    for (const EntityPlacement& p : first) EXPECT_EQ(p.node, nullptr);
    EXPECT_FALSE(document_->objectSets()[0].collision.IsReady());
    EXPECT_TRUE(document_->objectSets()[1].collision.IsReady());

    // The head light follows the camera after every switch.
    Ogre::Light* headLight = document_->sceneManager()->getLight("HeadLight");
    EXPECT_EQ(headLight->getParentSceneNode(), document_->camera()->getParentSceneNode());

    const int counter = document_->nodeCounter();
    // Selecting the shown set again creates no nodes.
    document_->SelectObjectSet(1);  // the current set again: nothing changes
    EXPECT_EQ(document_->nodeCounter(), counter);
}

// A set that cannot be built (a mesh missing from the package, no head
// light) is refused as a whole: the message names the cause, and the set
// shown before stays current with its instances, lights and collision tree.
TEST_F(HeadlessEngine, ASetThatCannotBeBuiltLeavesTheShownSetRunning) {
    TempDirectory temp;
    const std::string package = std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";
    fs::create_directory(temp / "ws");
    document_ = std::make_unique<QxData>(root_);
    ASSERT_TRUE(document_->Open(package, temp / "ws"));
    ASSERT_GE(document_->objectSets().size(), 2u);
    document_->SelectObjectSet(0);
    int switches = 0;
    // Counts announced switches; the refused cases below must leave it at 0.
    document_->ListenToSetSwitches([&](int) { ++switches; });

    struct Case {
        const char* what;
        void (*breakIt)(ObjectSet&);
        const char* named;
    };
    const Case cases[] = {
        {"missing mesh",
         [](ObjectSet& set) {
             EntityPlacement ghost;
             ghost.meshName = "NoSuchMesh";
             set.entities.push_back(ghost);
         },
         "\"NoSuchMesh.mesh\""},
        {"no head light",
         [](ObjectSet& set) {
             for (SceneLight& light : set.lights)
                 if (light.name == "HeadLight") light.name = "TailLight";
         },
         "\"HeadLight\""},
    };
    for (const Case& c : cases) {
        ObjectSet& second = document_->objectSets()[1];
        const ObjectSet intact = second;
        c.breakIt(second);
        // Taken just before the attempt, so any node built for the refused set would show as a
        // rise.
        const int nodes = document_->nodeCounter();
        std::string message;
        try {
            document_->SelectObjectSet(1);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(document_->currentObjectSet(), 0) << c.what;
        EXPECT_EQ(document_->nodeCounter(), nodes) << c.what << ": nothing of the new set was built";
        for (const EntityPlacement& p : document_->objectSets()[0].entities)
            EXPECT_NE(p.node, nullptr) << c.what << ": " << p.meshName << " lost its node";
        // The refused set is left with no nodes at all, including for the instances it shares with
        // the shown set.
        for (const EntityPlacement& p : second.entities) EXPECT_EQ(p.node, nullptr) << c.what;
        EXPECT_TRUE(document_->objectSets()[0].collision.IsReady()) << c.what << ": the shown set is walkable";
        Ogre::Light* headLight = document_->sceneManager()->getLight("HeadLight");
        EXPECT_EQ(headLight->getParentSceneNode(), document_->camera()->getParentSceneNode()) << c.what;
        EXPECT_EQ(switches, 0) << c.what << ": a refused switch is not announced";
        second = intact;
    }
    // Repaired, the set builds and the switch is announced.
    document_->SelectObjectSet(1);
    EXPECT_EQ(document_->currentObjectSet(), 1);
    EXPECT_TRUE(document_->objectSets()[1].collision.IsReady());
    EXPECT_EQ(switches, 1);
}

// A light of a type the engine does not know stays in its set's list,
// switched off and unlit, so that the list keeps the length the presets'
// light states are stored for.
TEST_F(HeadlessEngine, ALightOfAnUnknownTypeIsKeptSwitchedOff) {
    TempDirectory temp;
    const std::string package = std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";
    fs::create_directory(temp / "ws");
    document_ = std::make_unique<QxData>(root_);
    ASSERT_TRUE(document_->Open(package, temp / "ws"));
    document_->SelectObjectSet(0);
    ObjectSet& second = document_->objectSets()[1];
    // Copies an existing light so every other field is valid; only the name, an unknown type 3 and
    // the on flags change.
    SceneLight odd = second.lights.front();
    odd.name = "OddLamp";
    odd.type = 3;
    odd.on = odd.defaultOn = true;
    second.lights.push_back(odd);
    const std::size_t count = second.lights.size();
    // Lamps are lit only where every light has its shader.
    RenderingMan& renderer = GetRenderingMan();
    const std::uint32_t level = renderer.shaderLevel;
    // A raised shader level and rendering configuration 0 are set only for the switch, then the
    // renderer's level is put back.
    renderer.shaderLevel = 300;
    document_->settings().renderingConfig = 0;
    document_->SelectObjectSet(1);
    renderer.shaderLevel = level;
    // The count taken before the switch must hold, so the unknown light was kept in place.
    ASSERT_EQ(second.lights.size(), count) << "the light was dropped";
    const auto kept = std::find_if(second.lights.begin(), second.lights.end(),
                                   [](const SceneLight& light) { return light.name == "OddLamp"; });
    ASSERT_NE(kept, second.lights.end());
    EXPECT_FALSE(kept->on);
    EXPECT_TRUE(kept->engineLights.empty());
    EXPECT_FALSE(document_->sceneManager()->hasLight("OddLamp"));
}

// The stored camera is its node's pose: played back through the node it
// gives the same view, also when the node hangs under a moved parent.
TEST_F(HeadlessEngine, TheStoredCameraIsItsNodesPose) {
    TempDirectory temp;
    const std::string package = std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";
    fs::create_directory(temp / "ws");
    document_ = std::make_unique<QxData>(root_);
    ASSERT_TRUE(document_->Open(package, temp / "ws"));
    Ogre::SceneNode* node = document_->camera()->getParentSceneNode();
    // The parent is moved and rotated, so the node's world pose differs from its local one.
    Ogre::SceneNode* parent = document_->sceneManager()->getRootSceneNode()->createChildSceneNode(
        Ogre::Vector3(100, 20, -30), Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_Y));
    parent->addChild(node);
    node->setPosition(1, 2, 3);
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(25), Ogre::Vector3::UNIT_X));
    document_->camera()->setFOVy(Ogre::Radian(0.9f));
    // The stored position and orientation must equal the node's own local values, not its world
    // pose under the parent.
    document_->StoreCameraInDocument();
    const CameraSettings& stored = document_->settings().current;
    EXPECT_EQ(stored.position, (Vector3f{1, 2, 3}));
    const Ogre::Quaternion q = node->getOrientation();
    EXPECT_EQ(stored.orientation, (Quaternionf{q.w, q.x, q.y, q.z}));
    EXPECT_FLOAT_EQ(stored.fieldOfView, 0.9f);
    // Detaches the node from the helper parent after the checks.
    parent->removeChild(node);
}

// A stored set index that names no set (a hand-edited or damaged main.cfg)
// opens the nearest set rather than an empty scene, and the log says so.
TEST_F(HeadlessEngine, AStoredSetIndexOutsideTheSetsOpensTheNearestSet) {
    const std::string demo = std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";
    ASSERT_TRUE(fs::exists(demo)) << "the demo package is built with the program";
    // Collects every message sent to the default log, so the repair note can be searched for.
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
    // 99 lies above the last set and -5 below the first; each must open the nearest set.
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
        // Cleared per case, so the check below finds only this case's message.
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
        // Released before this case's temporary directory is removed, so the document no longer
        // uses its workspace.
        document_.reset();
    }
    // Detached before the listener goes out of scope at the end of the test.
    logs_->getDefaultLog()->removeListener(&log);
}

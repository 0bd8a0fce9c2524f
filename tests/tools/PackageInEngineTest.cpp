// The demo package as the viewer meets it: its records read by the
// document's readers, and its resources loaded by the engine itself (the
// root without a render system, so meshes, material scripts and archive
// look-ups are the engine's own code).
#include <gtest/gtest.h>
#include <OGRE/Ogre.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "ArchiveUnpacker.h"
#include "CameraKeyAnimationPreset.h"
#include "NameMapFile.h"
#include "PresetsFile.h"
#include "SceneRecordsFile.h"
#include "LengthFormat.h"
#include "SceneSettingsFile.h"
#include "TempDirectory.h"
#include "TourAnimationPreset.h"
#include "ViewPreset.h"
#include "WorkspaceFiles.h"

namespace {

// Lowercases a copy byte by byte. The cast to unsigned char keeps bytes above 127 from reaching
// std::tolower as negative values, which would be undefined. The matches on "mylamp" and "plant"
// below ignore case because of this.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Fixture shared by every test in the suite. The demo archive is unpacked once into a temporary
// directory, and each test reads the workspace through the static pointer.
class DemoPackage : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The archive path is the compile-time
    // TESSARINE_VIEWER_DIR joined with the package's file name.
    static void SetUpTestSuite() {
        workspace_ = new TempDirectory;
        UnpackArchive(std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts", workspace_->path());
    }
    // Runs after the suite's last test. It frees the workspace and resets the pointer to null, so
    // a later SetUpTestSuite starts again from a clean state.
    static void TearDownTestSuite() {
        delete workspace_;
        workspace_ = nullptr;
    }
    // The pointer is static because the suite hooks are static functions and the workspace must
    // outlive each test's fixture object.
    static TempDirectory* workspace_;
};
TempDirectory* DemoPackage::workspace_ = nullptr;

// Lights and overlays are checked by name or with lower bounds, while the object-set count and the
// shared house are checked exactly.
TEST_F(DemoPackage, RecordsHoldWhatTheViewerNeeds) {
    const std::string ws = workspace_->path();
    const SceneRecords scene = ReadSceneRecords(ws);
    EXPECT_EQ(kCurrentSceneVersion, scene.version);
    ASSERT_EQ(2u, scene.objectSets.size());
    for (const ObjectSet& set : scene.objectSets) {
        // Returns set.lights.end() when no light has that name. This is why each lookup is
        // compared with end before its type is read.
        auto light = [&](const std::string& name) {
            return std::find_if(set.lights.begin(), set.lights.end(), [&](const SceneLight& l) { return l.name == name; });
        };
        ASSERT_NE(set.lights.end(), light("MainLight"));
        EXPECT_EQ(kSpotLight, light("MainLight")->type);
        ASSERT_NE(set.lights.end(), light("HeadLight"));
        EXPECT_GE(set.lights.size(), 5u);  // sun, head light and several lamps
    }
    // The two sets share the house and differ in a few pieces.
    auto meshes = [](const ObjectSet& set) {
        // A multiset keeps repeated placements of one mesh, so two sets that differ only in how
        // often a piece occurs still compare unequal.
        std::multiset<std::string> names;
        for (const EntityPlacement& e : set.entities) names.insert(e.meshName);
        return names;
    };
    const auto first = meshes(scene.objectSets[0]), second = meshes(scene.objectSets[1]);
    EXPECT_NE(first, second);
    EXPECT_EQ(1u, first.count("FZKHouse"));
    EXPECT_EQ(1u, second.count("FZKHouse"));

    // Presets are stored in the layout of the scene's version, so the version just read from the
    // scene records is passed in.
    const PresetList presets = ReadPresetsFile(ws, scene.version);
    int views = 0, animations = 0, tours = 0;
    for (const auto& p : presets) {
        // Each bool comparison adds 0 or 1, so every preset is counted under at most one of the
        // three kinds.
        views += p->type == kViewPresetType;
        animations += p->type == kCameraAnimationPresetType;
        if (p->type == kTourAnimationPresetType) {
            ++tours;
            // The static_cast is only reached after the type field was found to be the tour type.
            EXPECT_GE(static_cast<const TourAnimationPreset&>(*p).keyViews.size(), 2u);
        }
    }
    EXPECT_GE(views, 4);
    EXPECT_GE(animations, 1);
    EXPECT_GE(tours, 1);

    // Only the overlays folder is listed, and ListFilesRecursive appends what it finds to files.
    for (const char* overlay : {"overlays"}) {
        std::vector<std::string> files;
        ListFilesRecursive(ws + "/" + overlay, files);
        EXPECT_EQ(2u, files.size());  // the text picture and the image
    }
}

// The engine does the loading here: an Ogre root without a render system, with the package's
// scene.zip as a resource location.
TEST_F(DemoPackage, EngineLoadsEveryMeshWithItsMaterialsAndTextures) {
    const std::string ws = workspace_->path();
    NameMap names;
    ReadNameMap(ws, names);
    const SceneRecords scene = ReadSceneRecords(ws);

    Ogre::LogManager logs;  // quiet: the root takes this log instead of writing to the console
    // Arguments in order: log name, make it the default log, no debugger output, and suppress file
    // output, so nothing is written to disk.
    logs.createLog("engine.log", true, false, true);
    // Empty plugin, config and log file names: no plugins or render system are loaded and no
    // configuration file is read.
    auto root = std::make_unique<Ogre::Root>("", "", "");
    // What a render system would bring: buffers and a texture manager.
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    // These two managers are created after the root and reset before it at the end, in reverse
    // order of creation.
    auto textures = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("Data");
    groups.addResourceLocation(ws + "/scene.zip", "Zip", "Data");
    // Initialising the group parses the material scripts in the archive, so materials exist by
    // name before the meshes refer to them.
    groups.initialiseResourceGroup("Data");

    // A set removes duplicates, so a mesh placed in both object sets is loaded only once.
    std::set<std::string> meshNames;
    for (const ObjectSet& set : scene.objectSets)
        for (const EntityPlacement& e : set.entities) meshNames.insert(e.meshName);
    // Each flag turns true when at least one mesh or submesh shows that feature; all four are
    // checked after the loop.
    bool lamp = false, plantTexture = false, lines = false, billboards = false;
    for (const std::string& meshName : meshNames) {
        SCOPED_TRACE(meshName);
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(meshName + ".mesh", "Data");
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->getNumSubMeshes(), 0u);
        billboards = billboards || meshName.find("Billboards") != std::string::npos;
        for (unsigned i = 0; i < mesh->getNumSubMeshes(); ++i) {
            const Ogre::SubMesh* sub = mesh->getSubMesh(i);
            // Submeshes drawn as line lists are the drawn edges.
            lines = lines || sub->operationType == Ogre::RenderOperation::OT_LINE_LIST;
            const Ogre::MaterialPtr material = sub->getMaterial();
            ASSERT_TRUE(material) << "submesh " << i << " has no material";
            // Material names are generated, not the authored ones; the authored name is recovered
            // below through the name map.
            EXPECT_EQ(35u, material->getName().size());
            const std::string authored = LookUpAuthoredName(names, material->getName());
            if (Lower(authored).find("mylamp") != std::string::npos) lamp = true;
            const Ogre::Technique* technique = material->getTechnique(0);
            ASSERT_TRUE(technique);
            EXPECT_EQ("fixed", technique->getSchemeName());
            const Ogre::Pass* pass = technique->getPass(0);
            // Texture checks skip line-list submeshes, even when their pass has a texture unit.
            if (pass->getNumTextureUnitStates() > 0 && sub->operationType != Ogre::RenderOperation::OT_LINE_LIST) {
                const Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
                const std::string texture = unit->getTextureName();
                // 39 characters: a 35-character generated name plus a four-character extension,
                // which substr(0, 35) below cuts off before the look-up.
                EXPECT_EQ(39u, texture.size());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
                EXPECT_EQ("DiffuseMap", unit->getTextureNameAlias());  // the season effects swap through it
#pragma GCC diagnostic pop
                EXPECT_TRUE(groups.resourceExists("Data", texture)) << texture;
                const std::string textureAuthored = LookUpAuthoredName(names, texture.substr(0, 35));
                EXPECT_FALSE(textureAuthored.empty());
                // Tests the material's authored name, not the texture's, so the flag means a plant
                // material that carries a texture.
                if (Lower(authored).find("plant") != std::string::npos) plantTexture = true;
            }
        }
    }
    EXPECT_TRUE(lamp) << "no lamp material";
    EXPECT_TRUE(plantTexture) << "no textured plant material";
    EXPECT_TRUE(lines) << "no drawn-edge mesh";
    EXPECT_TRUE(billboards) << "no billboard mesh";
    // Meshes are dropped while the buffer and texture managers still exist, and the managers are
    // destroyed before the root that owns the singletons.
    Ogre::MeshManager::getSingleton().removeAll();
    textures.reset();
    buffers.reset();
    root.reset();
}

}  // namespace

// The packer's main.cfg read back by the viewer's own reader gives the values
// of the demo description.
TEST_F(DemoPackage, SettingsReadBackThroughTheViewersReader) {
    // Reads with the current version, the version the first test found in the demo's records.
    const SceneSettings settings = ReadSceneSettings(workspace_->path(), kCurrentSceneVersion);
    EXPECT_EQ(settings.currentObjectSetIndex, 0);
    EXPECT_EQ(settings.edgeMode, 1);
    EXPECT_EQ(settings.moveMode, 0);
    EXPECT_EQ(settings.home.position, (Vector3f{-4.5f, 2.2f, 9}));
    // 60 degrees in radians is about 1.0471976, checked to within 1e-6.
    EXPECT_NEAR(settings.home.fieldOfView, 60 * 3.14159265 / 180, 1e-6);
    EXPECT_FLOAT_EQ(settings.home.eyeHeight, 1.6f);
    // The demo opens at its home camera, so the current position equals the home one.
    EXPECT_EQ(settings.current.position, settings.home.position);
    EXPECT_FLOAT_EQ(settings.observerLatitude, 49.1f);
    EXPECT_FLOAT_EQ(settings.observerLongitude, 8.4f);
    EXPECT_DOUBLE_EQ(settings.time, 2455013.875);  // 1 July 2009, 10:00 in the zone of longitude 8.4
    EXPECT_EQ(settings.lengthDisplayUnit, 3);
    EXPECT_EQ(settings.lengthDisplayPrecision, 0);
    EXPECT_FLOAT_EQ(settings.constants.minEyeHeight, 0.1f);
    EXPECT_FLOAT_EQ(settings.constants.eyeHeightStep, 0.1f);
    EXPECT_FLOAT_EQ(settings.constants.hitDepth, 0.08f);
    EXPECT_FLOAT_EQ(settings.constants.movementSpeedRef, 2);
    // The demo is in metres, the unit the status line shows lengths in.
    EXPECT_EQ(FormatLength(settings.lengthDisplayUnit, settings.lengthDisplayPrecision, settings.home.eyeHeight),
              "160cm");
    EXPECT_TRUE(settings.dateTimeOverlay.showDate);
    EXPECT_TRUE(settings.dateTimeOverlay.showTime);
    EXPECT_EQ(settings.dateTimeOverlay.position, 1);
}

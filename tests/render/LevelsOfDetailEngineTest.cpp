// Levels of detail and the entity listener on a real engine without a render
// window: meshes live in system memory, the camera is real, and the listener
// is asked exactly as the scene manager asks it before a camera pass.
#include "EntityData.h"
#include "EntityListener.h"
#include "GatherCollisionGeometry.h"
#include "GenerateLevelsOfDetail.h"
#include "IQxView.h"
#include "SceneSettings.h"

#include "OgreHeadless.h"
#include "TestScenes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc and free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every allocation of the test program is counted, so that a test can show
// that the culling callback makes none.
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const std::vector<double> kFractions = {1.0 / 3.0, 2.0 / 3.0, 1.0};
constexpr double kFactor = 699.7488525;  // 1600 / 2.3094 × 1.01

class LevelsOfDetailTest : public OgreHeadless {
protected:
    // Sub A: two tiny triangles (areas 0.5 and 0.4). Sub B: two 4 × 4
    // squares, four triangles of area 8.
    static Sub TinySub() { return {false, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.8f, 0, 0}}, {0, 1, 2, 0, 3, 2}, {}}; }
    static Sub LargeSub() {
        return {false,
                {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}},
                {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
                {}};
    }

    void LookAlong(const Ogre::Vector3& direction) {
        camera_->getParentSceneNode()->setDirection(direction, Ogre::Node::TS_WORLD);
    }

    void SetUp() override {
        camera_ = scene_->createCamera("Camera" + std::to_string(cameraCounter_++));
        scene_->getRootSceneNode()->createChildSceneNode()->attachObject(camera_);
        listener_.SetSettings(&settings_);
        listener_.SetViewOverride(&view_);
        view_.windowWidth = 800;
    }
    void TearDown() override {
        listener_.SetCollision(nullptr);
        OgreHeadless::TearDown();
    }

    // A mesh with a name of our choosing and a bounding sphere of `radius`.
    static Ogre::MeshPtr NamedMesh(const std::string& name, const std::vector<Sub>& subs, float radius,
                                   Ogre::RenderOperation::OperationType type = Ogre::RenderOperation::OT_TRIANGLE_LIST) {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
            name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        for (const Sub& s : subs) {
            Ogre::SubMesh* sub = mesh->createSubMesh();
            sub->useSharedVertices = false;
            sub->operationType = type;
            sub->vertexData = MakeVertexData(s.positions);
            delete sub->indexData;
            sub->indexData = MakeIndexData(s.indices);
        }
        mesh->_setBounds(Ogre::AxisAlignedBox(-radius, -radius, -radius, radius, radius, radius), false);
        mesh->_setBoundingSphereRadius(radius);
        mesh->load();
        return mesh;
    }

    Ogre::Entity* PlaceReduced(const Ogre::MeshPtr& mesh, const Ogre::Vector3& position) {
        Ogre::Entity* entity = Place(mesh, position);
        GenerateLevelsOfDetail({entity}, &listener_, kFractions);
        return entity;
    }

    bool Drawn(Ogre::Entity* entity) {
        scene_->getRootSceneNode()->_update(true, false);
        return listener_.objectRendering(entity, camera_);
    }

    static inline int cameraCounter_ = 0;
    Ogre::Camera* camera_ = nullptr;
    SceneSettings settings_;
    EntityListener::ViewState view_;
    EntityListener listener_;
};

TEST_F(LevelsOfDetailTest, EveryLevelIsBuiltWithItsDistanceAndEachSubmeshRecordsItsLastLevel) {
    Ogre::MeshPtr mesh = MakeMesh({TinySub(), LargeSub()});
    const EntityData data = ReduceMesh(*mesh, kFractions);
    ASSERT_EQ(mesh->getNumLodLevels(), 4);
    // Areas 0.4 0.5 8 8 8 8: k = 2, 4, 6.
    EXPECT_NEAR(mesh->getLodLevel(1).userValue, 1 * kFactor, 1e-2);
    EXPECT_NEAR(mesh->getLodLevel(2).userValue, 4 * kFactor, 1e-2);
    EXPECT_NEAR(mesh->getLodLevel(1).value, kFactor * kFactor, 1);
    const std::size_t tiny[3] = {3, 3, 3}, large[3] = {12, 3, 3};
    for (unsigned level = 1; level < 4; ++level) {
        EXPECT_EQ(mesh->getSubMesh(0)->mLodFaceList[level - 1]->indexCount, tiny[level - 1]) << level;
        EXPECT_EQ(mesh->getSubMesh(1)->mLodFaceList[level - 1]->indexCount, large[level - 1]) << level;
    }
    EXPECT_EQ(data.lastLevels, (std::vector<std::uint16_t>{0, 1}));
    EXPECT_FALSE(data.lineMesh);
    // The distance switch of the engine picks the levels.
    EXPECT_EQ(mesh->getLodIndex(0.5f * kFactor * 0.5f * kFactor), 0);
    EXPECT_EQ(mesh->getLodIndex(2 * kFactor * 2 * kFactor), 1);
    EXPECT_EQ(mesh->getLodIndex(5 * kFactor * 5 * kFactor), 3);
}

TEST_F(LevelsOfDetailTest, AMeshUsedByTenEntitiesIsReducedOnce) {
    Ogre::MeshPtr shared = MakeMesh({LargeSub()});
    Ogre::MeshPtr other = MakeMesh({TinySub()});
    std::vector<Ogre::Entity*> entities;
    for (int i = 0; i < 10; ++i) entities.push_back(Place(shared, {float(i), 0, 0}));
    entities.push_back(Place(other, {0, 5, 0}));
    EXPECT_EQ(GenerateLevelsOfDetail(entities, &listener_, kFractions), 2u);
    for (Ogre::Entity* entity : entities) {
        EXPECT_EQ(entity->getListener(), &listener_);
        const EntityData* data = FindEntityData(*entity);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->lastLevels.size(), 1u);
    }
    EXPECT_EQ(FindEntityData(*entities[0])->lastLevels, FindEntityData(*entities[9])->lastLevels);
    // A later run (another object set keeping these entities) reduces nothing.
    EXPECT_EQ(GenerateLevelsOfDetail(entities, &listener_, kFractions), 0u);
}

TEST_F(LevelsOfDetailTest, BadMeshesGetDrawableLevels) {
    struct Case {
        const char* name;
        Sub sub;
        Ogre::RenderOperation::OperationType type;
        std::size_t everyLevel;  // indices at every reduced level
        std::uint16_t lastLevel;
    };
    const Case cases[] = {
        {"one triangle", {false, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {}}, Ogre::RenderOperation::OT_TRIANGLE_LIST, 3, 0},
        {"zero-area triangles", {false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2, 2, 1, 0}, {}}, Ogre::RenderOperation::OT_TRIANGLE_LIST, 3, 0},
        // Lengths 1 and 2: level 1 keeps the longer one, levels 2 and 3 the shorter.
        {"only lines", {false, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {0, 1, 1, 2}, {}}, Ogre::RenderOperation::OT_LINE_LIST, 2, 1},
        {"an index beyond the vertices", {false, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 1, 9}, {}}, Ogre::RenderOperation::OT_TRIANGLE_LIST, 3, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        Ogre::MeshPtr mesh = NamedMesh("bad" + std::to_string(n++), {c.sub}, 1, c.type);
        const EntityData data = ReduceMesh(*mesh, kFractions);
        ASSERT_EQ(mesh->getNumLodLevels(), 4) << c.name;
        for (unsigned level = 1; level < 4; ++level) {
            const Ogre::IndexData* faces = mesh->getSubMesh(0)->mLodFaceList[level - 1];
            ASSERT_NE(faces, nullptr) << c.name;
            EXPECT_EQ(faces->indexCount, c.everyLevel) << c.name;
        }
        EXPECT_EQ(data.lastLevels, std::vector<std::uint16_t>{c.lastLevel}) << c.name;
        EXPECT_EQ(data.lineMesh, c.type == Ogre::RenderOperation::OT_LINE_LIST) << c.name;
    }
    // A mesh without any face keeps its one level.
    Ogre::MeshPtr empty = NamedMesh("empty", {{false, {{0, 0, 0}}, {}, {}}}, 1);
    EXPECT_EQ(ReduceMesh(*empty, kFractions).lastLevels, std::vector<std::uint16_t>{0});
    EXPECT_EQ(empty->getNumLodLevels(), 1);
}

TEST_F(LevelsOfDetailTest, CollisionGatheringLeavesOutSubmeshesRetiredAtItsLevel) {
    Ogre::Entity* entity = PlaceReduced(MakeMesh({TinySub(), LargeSub()}), {0, 0, 0});
    const EntityData* data = FindEntityData(*entity);
    ASSERT_NE(data, nullptr);
    // Between the first and second switch distance: level 1, where the tiny
    // submesh shows only its stand-in triangle.
    const float distance = float(2 * kFactor);
    CollisionData with, without;
    GatherCollisionGeometry(with, *entity, distance, &data->lastLevels);
    GatherCollisionGeometry(without, *entity, distance, nullptr);
    EXPECT_EQ(with.triangleCount, 4u);
    EXPECT_EQ(without.triangleCount, 5u);
}

TEST_F(LevelsOfDetailTest, EntitiesBelowTheThresholdsAreSkippedUnlessThereIsNoReduction) {
    settings_.reductionLevel = 2;
    // 0.05 m at 30 m on 800 pixels: 2.31 pixels.
    Ogre::Entity* small = PlaceReduced(NamedMesh("small", {LargeSub()}, 0.05f), {0, 0, -30});
    Ogre::Entity* large = PlaceReduced(NamedMesh("large", {LargeSub()}, 3), {0, 0, -30});
    view_.navigationState = kNavigationStopped;
    EXPECT_FALSE(Drawn(small)) << "below 2.5 pixels with the camera still";
    EXPECT_TRUE(Drawn(large));
    view_.navigationState = kNavigationMoving;
    // 3 m at 30 m: 139 pixels, drawn at every setting; 0.05 m only without reduction.
    for (int setting = 0; setting <= 4; ++setting) {
        settings_.reductionLevel = setting;
        EXPECT_TRUE(Drawn(large)) << setting;
        EXPECT_EQ(Drawn(small), setting == 4) << setting;
    }
    EXPECT_EQ(listener_.counts().tooSmall, 5u);
}

TEST_F(LevelsOfDetailTest, EdgeMeshesFollowTheEdgeMode) {
    Ogre::Entity* edges =
        PlaceReduced(NamedMesh("edges", {{false, {{0, 0, 0}, {1, 0, 0}}, {0, 1}, {}}}, 3, Ogre::RenderOperation::OT_LINE_LIST),
                     {0, 0, -10});
    for (int setting : {2, 4}) {
        settings_.reductionLevel = setting;
        settings_.edgeMode = 0;
        view_.navigationState = kNavigationMoving;
        EXPECT_TRUE(Drawn(edges));
        settings_.edgeMode = 1;
        EXPECT_FALSE(Drawn(edges)) << "hidden while moving";
        view_.navigationState = kNavigationStopped;
        EXPECT_TRUE(Drawn(edges)) << "back in the first still frame";
        settings_.edgeMode = 2;
        EXPECT_FALSE(Drawn(edges));
    }
}

TEST_F(LevelsOfDetailTest, SmallEntitiesBehindAWallAreSkippedOnceTheTreeIsReady) {
    settings_.reductionLevel = 2;
    view_.navigationState = kNavigationStopped;
    // About 4 pixels at 30 m: between the still thresholds 2.5 and 5.
    Ogre::Entity* entity = PlaceReduced(NamedMesh("behind", {LargeSub()}, 0.0866f), {0, 0, -30});
    CollisionSlot slot;
    listener_.SetCollision(&slot);
    EXPECT_TRUE(Drawn(entity)) << "no tree yet: nothing is occluded";
    TestScene().WallZ(-15, -50, 50, -50, 50).BuildInto(slot);
    EXPECT_FALSE(Drawn(entity));
    EXPECT_EQ(listener_.counts().occluded, 1u);
    // Large entities are not tested at all.
    Ogre::Entity* large = PlaceReduced(NamedMesh("behind-large", {LargeSub()}, 3), {0, 0, -30});
    EXPECT_TRUE(Drawn(large));
    // Nor anything without reduction.
    settings_.reductionLevel = 4;
    EXPECT_TRUE(Drawn(entity));

    // The callback allocates nothing, ray queries included.
    settings_.reductionLevel = 2;
    const long before = gAllocations.load();
    for (int i = 0; i < 100; ++i) {
        listener_.objectRendering(entity, camera_);
        listener_.objectRendering(large, camera_);
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
}

TEST_F(LevelsOfDetailTest, AMeshIsSkippedWhereEverySubmeshHasRetired) {
    settings_.reductionLevel = 2;
    view_.navigationState = kNavigationStopped;
    // Last levels 0 and 1; at 3000 m the mesh is at level 3. Its radius of 20
    // spans 9.2 pixels there, above the size thresholds.
    Ogre::Entity* entity = PlaceReduced(NamedMesh("far", {TinySub(), LargeSub()}, 20), {0, 0, -3000});
    EXPECT_FALSE(Drawn(entity));
    EXPECT_EQ(listener_.counts().retired, 1u);
    entity->getParentNode()->setPosition(0, 0, -1000);  // level 1: the large submesh has faces
    EXPECT_TRUE(Drawn(entity));
}

// A large mesh of small triangles (a terrain, a chunk of a building) never
// vanishes by its level: the level is judged where the engine judges it (at
// the mesh's bounding sphere, not at its node), and an entity that still
// covers many pixels is held at its last level with faces.
TEST_F(LevelsOfDetailTest, LargeMeshesAreNeverRetiredAsAWhole) {
    settings_.reductionLevel = 2;
    view_.navigationState = kNavigationMoving;
    // Its node 3000 m away, its sphere of 2900 m reaching to 100 m: the
    // engine draws level 1, where the large submesh has faces.
    Ogre::Entity* terrain = PlaceReduced(NamedMesh("terrain", {TinySub(), LargeSub()}, 2900), {0, 0, -3000});
    EXPECT_TRUE(Drawn(terrain));
    terrain->_notifyCurrentCamera(camera_);
    EXPECT_EQ(terrain->getCurrentLodIndex(), 1);
    EXPECT_EQ(listener_.counts().retired + listener_.counts().held, 0u);

    // 46 pixels across at level 3, where every submesh has retired: held at level 1.
    // (The engine's own call below asks the listener again.)
    Ogre::Entity* wide = PlaceReduced(NamedMesh("wide", {TinySub(), LargeSub()}, 100), {0, 0, -3000});
    listener_.ResetCounts();
    EXPECT_TRUE(Drawn(wide));
    EXPECT_EQ(listener_.counts().held, 1u);
    wide->_notifyCurrentCamera(camera_);
    EXPECT_EQ(wide->getCurrentLodIndex(), 1);
    // Nearer, the hold is lifted and the engine's own choice stands.
    wide->getParentNode()->setPosition(0, 0, -150);
    listener_.ResetCounts();
    EXPECT_TRUE(Drawn(wide));
    EXPECT_EQ(listener_.counts().held, 0u);
    wide->_notifyCurrentCamera(camera_);
    EXPECT_EQ(wide->getCurrentLodIndex(), 0);
}

TEST_F(LevelsOfDetailTest, BillboardQuadsTurnToFaceTheCamera) {
    // One quad facing +Z, ten metres along +X, as the packer writes them:
    // six vertices, bottom-left, bottom-right, top-right, top-right, top-left,
    // bottom-left.
    Sub quad{false,
             {{9.5f, 0, 0}, {10.5f, 0, 0}, {10.5f, 1, 0}, {10.5f, 1, 0}, {9.5f, 1, 0}, {9.5f, 0, 0}},
             {0, 1, 2, 3, 4, 5},
             {}};
    Ogre::MeshPtr mesh = NamedMesh("GardenBillboards", {quad}, 11);
    const std::vector<float> front = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh->getSubMesh(0)->vertexData->vertexBufferBinding->getBuffer(0)->writeData(0, front.size() * 4, front.data());
    Ogre::Entity* entity = PlaceReduced(mesh, {0, 0, 0});
    ASSERT_TRUE(FindEntityData(*entity)->billboards);
    LookAlong(Ogre::Vector3::UNIT_X);  // the camera at the origin looks at the quad
    EXPECT_TRUE(Drawn(entity));

    const Ogre::VertexData* vertices = entity->getMesh()->getSubMesh(0)->vertexData;
    std::vector<float> p(18), n(18);
    vertices->vertexBufferBinding->getBuffer(1)->readData(0, p.size() * 4, p.data());
    vertices->vertexBufferBinding->getBuffer(0)->readData(0, n.size() * 4, n.data());
    const Ogre::Vector3 p0(&p[0]), p1(&p[3]), p2(&p[6]);
    const Ogre::Vector3 normal = (p1 - p0).crossProduct(p2 - p0).normalisedCopy();
    EXPECT_NEAR(normal.x, -1, 1e-5) << "the front faces back toward the camera";
    EXPECT_NEAR(normal.z, 0, 1e-5);
    // Turned about its centre, and the normals with it.
    EXPECT_NEAR((p0 + p1 + p2 + Ogre::Vector3(&p[12])).x / 4, 10, 1e-5);
    EXPECT_NEAR(n[0], -1, 1e-5);
    EXPECT_NEAR(n[2], 0, 1e-5);

    // Looking straight down the turn is undefined: the quad stays as it is.
    LookAlong(Ogre::Vector3::NEGATIVE_UNIT_Y);
    EXPECT_TRUE(Drawn(entity));
    std::vector<float> after(18);
    vertices->vertexBufferBinding->getBuffer(1)->readData(0, after.size() * 4, after.data());
    EXPECT_EQ(after, p);
}

}  // namespace

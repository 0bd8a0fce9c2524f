/*
 * Checks how collision geometry is gathered from engine entities: GatherCollisionGeometry appends
 * an entity's triangles in world space to a CollisionData at a level of detail chosen from a
 * distance and optional last levels per submesh, SwitchCollisionTree builds one slot's tree on a
 * background thread and empties the slot that was current, and CollisionLodDistance derives a
 * distance from a box. A fixture starts one headless engine per suite, builds manual meshes in
 * system memory with positions on a second binding, places them on nodes, and clears scene and
 * meshes after each test.
 */
#include "GatherCollisionGeometry.h"
#include "RayTrace.h"
#include "SwitchCollisionTree.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A real engine without a render window: meshes live in system memory.
class OgreHeadless : public ::testing::Test {
 protected:
  // Runs once per suite; the log manager is made before the root, which would otherwise create its
  // own.
  static void SetUpTestSuite() {
    log_ = new Ogre::LogManager();
    log_->createLog("gather-test.log", true, false, true);
    root_ = new Ogre::Root("", "", "");
    buffers_ = new Ogre::DefaultHardwareBufferManager();
    Ogre::MaterialManager::getSingleton().initialise();
    scene_ = root_->createSceneManager();
  }
  static void TearDownTestSuite() {
    root_->destroySceneManager(scene_);
    delete root_;
    delete buffers_;
    delete log_;
  }
  // Entities, nodes and meshes are removed after each test so the next one starts from an empty
  // scene.
  void TearDown() override {
    scene_->clearScene();
    Ogre::MeshManager::getSingleton().removeAll();
  }

  // With shared set, the submesh reads the mesh's shared vertices and positions is unused;
  // lodIndices[k] holds the faces of level k+1, a missing entry meaning an empty list.
  struct Sub {
    bool shared = false;                   // use the mesh's shared vertices
    std::vector<Ogre::Vector3> positions;  // own vertices
    std::vector<uint16_t> indices;
    std::vector<std::vector<uint16_t>> lodIndices;  // face lists of levels 1, 2, …
  };

  // Each vertex takes 12 bytes, three floats, in both buffers, so the positions vector is copied
  // straight into the second one.
  static Ogre::VertexData* MakeVertexData(const std::vector<Ogre::Vector3>& positions) {
    auto* vd = new Ogre::VertexData();
    vd->vertexCount = positions.size();
    auto& hbm = Ogre::HardwareBufferManager::getSingleton();
    // Normals at binding 0, tightly packed positions at binding 1, as the
    // packer writes them.
    vd->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    vd->vertexDeclaration->addElement(1, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    auto normals = hbm.createVertexBuffer(12, positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // Every normal component is 7, a value no test position uses, so geometry read from binding 0
    // instead of the position element would fail the checks.
    std::vector<float> n(positions.size() * 3, 7.0f);
    normals->writeData(0, normals->getSizeInBytes(), n.data());
    auto pos = hbm.createVertexBuffer(12, positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    pos->writeData(0, pos->getSizeInBytes(), positions.data());
    vd->vertexBufferBinding->setBinding(0, normals);
    vd->vertexBufferBinding->setBinding(1, pos);
    return vd;
  }

  static Ogre::IndexData* MakeIndexData(const std::vector<uint16_t>& indices) {
    auto* id = new Ogre::IndexData();
    id->indexCount = indices.size();
    // An empty list gets no buffer, only a count of 0; this is how a level without faces is built.
    if (!indices.empty()) {
      id->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
          Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
      id->indexBuffer->writeData(0, id->indexBuffer->getSizeInBytes(), indices.data());
    }
    return id;
  }

  // lodDistances: switch distances of levels 1, 2, … (world units).
  static Ogre::MeshPtr MakeMesh(const std::vector<Sub>& subs,
                                const std::vector<Ogre::Vector3>& sharedPositions = {},
                                const std::vector<float>& lodDistances = {}) {
    // Mesh names must be unique in the mesh manager, and the counter keeps them so across all
    // calls.
    static int counter = 0;
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        "mesh" + std::to_string(counter++), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (!sharedPositions.empty()) mesh->sharedVertexData = MakeVertexData(sharedPositions);
    for (const Sub& s : subs) {
      Ogre::SubMesh* sub = mesh->createSubMesh();
      sub->useSharedVertices = s.shared;
      if (!s.shared) sub->vertexData = MakeVertexData(s.positions);
      // The new submesh already owns index data; it is deleted before being replaced so it does
      // not leak.
      delete sub->indexData;
      sub->indexData = MakeIndexData(s.indices);
    }
    if (!lodDistances.empty()) {
      // The level count includes level 0, so two distances give three levels; usage.value holds
      // the squared distance, e.g. 100 becomes 10000, while userValue keeps 100.
      mesh->_setLodInfo(static_cast<unsigned short>(lodDistances.size() + 1));
      for (size_t l = 0; l < lodDistances.size(); ++l) {
        Ogre::MeshLodUsage usage;
        usage.userValue = lodDistances[l];
        usage.value = lodDistances[l] * lodDistances[l];  // squared-distance switch
        mesh->_setLodUsage(static_cast<unsigned short>(l + 1), usage);
        for (size_t s = 0; s < subs.size(); ++s) {
          const auto& faces = l < subs[s].lodIndices.size() ? subs[s].lodIndices[l] : std::vector<uint16_t>{};
          mesh->_setSubMeshLodFaceList(static_cast<unsigned short>(s), static_cast<unsigned short>(l + 1),
                                       MakeIndexData(faces));
        }
      }
    }
    // A manual mesh gets its bounds by hand; a box of ±1000 contains every vertex these tests use.
    mesh->_setBounds(Ogre::AxisAlignedBox(-1000, -1000, -1000, 1000, 1000, 1000));
    mesh->load();
    return mesh;
  }

  static Ogre::Entity* Place(const Ogre::MeshPtr& mesh, const Ogre::Vector3& position,
                             const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                             const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE,
                             Ogre::SceneNode* parent = nullptr) {
    // The node hangs under the given parent or the root, so a parent's transform adds to the
    // entity's own.
    Ogre::SceneNode* node = (parent ? parent : scene_->getRootSceneNode())->createChildSceneNode();
    node->setPosition(position);
    node->setOrientation(orientation);
    node->setScale(scale);
    Ogre::Entity* entity = scene_->createEntity(mesh);
    node->attachObject(entity);
    return entity;
  }

  static Ogre::Vector3 Vertex(const CollisionData& data, uint32_t i) {
    return {data.vertices[i * 3], data.vertices[i * 3 + 1], data.vertices[i * 3 + 2]};
  }

  static inline Ogre::LogManager* log_ = nullptr;
  static inline Ogre::Root* root_ = nullptr;
  static inline Ogre::DefaultHardwareBufferManager* buffers_ = nullptr;
  static inline Ogre::SceneManager* scene_ = nullptr;
};

const std::vector<Ogre::Vector3> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
const std::vector<uint16_t> kQuadFaces = {0, 1, 2, 0, 2, 3};

void ExpectNear(const Ogre::Vector3& a, const Ogre::Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(OgreHeadless, SharedVerticesAreTransformedOnceByTheNodesFullTransform) {
  Ogre::SceneNode* parent = scene_->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(100, 0, 0));
  parent->setScale(2, 2, 2);
  const Ogre::Quaternion quarter(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
  Ogre::Entity* e = Place(MakeMesh({Sub{false, kQuad, kQuadFaces, {}}}), {0, 5, 0}, quarter, {3, 1, 1}, parent);

  CollisionData data;
  GatherCollisionGeometry(data, *e, 0.0f);
  ASSERT_EQ(data.vertexCount, 4u);
  ASSERT_EQ(data.triangleCount, 2u);
  // Each triangle takes four entries: its three vertex indices and a fourth value that is 1 in
  // every case here.
  EXPECT_EQ(data.indices, (std::vector<uint32_t>{0, 1, 2, 1, 0, 2, 3, 1}));
  const Ogre::Affine3 world = e->getParentNode()->_getFullTransform();
  for (uint32_t i = 0; i < 4; ++i) ExpectNear(Vertex(data, i), world * kQuad[i]);
  // Spot check by hand: (1,0,0) scaled by 3, turned 90° about Y, lifted by 5,
  // then doubled and moved by 100 along X.
  ExpectNear(Vertex(data, 1), {100, 10, -6});
}

TEST_F(OgreHeadless, EverySubmeshGetsItsOwnCopyOfTheSharedVertices) {
  Ogre::MeshPtr mesh = MakeMesh({Sub{true, {}, {0, 1, 2}, {}},
                                 Sub{true, {}, {0, 2, 3, 3, 2, 0}, {}},
                                 Sub{false, {{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}, {2, 1, 0}, {}}},
                                kQuad);
  Ogre::Entity* e = Place(mesh, {0, 0, 0});

  CollisionData data;
  GatherCollisionGeometry(data, *e, 0.0f);
  // 3 vertices for the first submesh, 3 (0, 2, 3) for the second, 3 own.
  EXPECT_EQ(data.vertexCount, 9u);
  EXPECT_EQ(data.triangleCount, 4u);
  // Only the shared vertices a submesh uses are copied, in order of first use: submesh 1 maps
  // shared 0, 2, 3 to 3, 4, 5, so its faces become 3,4,5 and 5,4,3; submesh 2's own indices 2, 1,
  // 0 become 6, 7, 8, so vertex 6 is its own vertex 2.
  EXPECT_EQ(data.indices, (std::vector<uint32_t>{0, 1, 2, 1, 3, 4, 5, 1, 5, 4, 3, 1, 6, 7, 8, 1}));
  ExpectNear(Vertex(data, 5), kQuad[3]);
  ExpectNear(Vertex(data, 6), {5, 0, 1});

  // Gathering appends: a second entity adds after the first.
  Ogre::Entity* again = Place(mesh, {0, 10, 0});
  GatherCollisionGeometry(data, *again, 0.0f);
  EXPECT_EQ(data.vertexCount, 18u);
  EXPECT_EQ(data.triangleCount, 8u);
  // The second entity's indices are offset by the 9 vertices already gathered, so its first
  // triangle starts at 9.
  EXPECT_EQ(data.indices[16], 9u);
  ExpectNear(Vertex(data, 9), {0, 10, 0});
}

TEST_F(OgreHeadless, UsesTheLevelOfDetailOfTheSquaredDistanceAndSkipsSubmeshesWithoutFaces) {
  // Level 1 from distance 100, level 2 from 300. Submesh 0 keeps one triangle
  // at both levels; submesh 1 has faces at level 1 only (its last level is 1)
  // and an empty face list at level 2.
  Ogre::MeshPtr mesh = MakeMesh(
      {Sub{false, kQuad, kQuadFaces, {{0, 1, 2}, {0, 2, 3}}},
       Sub{false, {{0, 3, 0}, {1, 3, 0}, {1, 3, 1}, {0, 3, 1}}, kQuadFaces, {{2, 3, 0}, {}}}},
      {}, {100.0f, 300.0f});
  Ogre::Entity* e = Place(mesh, {0, 0, 0});

  // Submesh 0 may be gathered down to level 2, submesh 1 only down to level 1.
  const std::vector<uint16_t> lastLevels = {2, 1};
  struct Case {
    float distance;
    const std::vector<uint16_t>* lastLevels;
    uint32_t triangles;
    std::vector<uint32_t> indices;
    float firstY3;  // y of the first vertex of submesh 1, when gathered
  } cases[] = {
      {50.0f, &lastLevels, 4, {0, 1, 2, 1, 0, 2, 3, 1, 4, 5, 6, 1, 4, 6, 7, 1}, 3},
      {150.0f, &lastLevels, 2, {0, 1, 2, 1, 3, 4, 5, 1}, 3},
      {150.0f, nullptr, 2, {0, 1, 2, 1, 3, 4, 5, 1}, 3},
      {350.0f, &lastLevels, 1, {0, 1, 2, 1}, 0},
      {350.0f, nullptr, 1, {0, 1, 2, 1}, 0},  // the empty face list adds nothing either
  };
  // Distance 50 gives level 0, 150 level 1 and 350 level 2; at 350 submesh 1 drops out both
  // through its last level of 1 and through its empty level-2 face list, so both variants agree.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << (c.lastLevels ? " with" : " without")
                                    << " last levels");
    CollisionData data;
    GatherCollisionGeometry(data, *e, c.distance, c.lastLevels);
    EXPECT_EQ(data.triangleCount, c.triangles);
    EXPECT_EQ(data.indices, c.indices);
    // Only the level-1 cases have two triangles; submesh 1's face 2,3,0 follows submesh 0's three
    // vertices, so its vertex 2, (1,3,1), becomes vertex 3.
    if (c.triangles == 2) {
      ExpectNear(Vertex(data, 0), kQuad[0]);
      ExpectNear(Vertex(data, 3), {1, 3, 1});  // submesh 1, level 1: vertices 2, 3, 0
    }
  }
}

TEST_F(OgreHeadless, LastLevelsSkipASubmeshEvenWhenItsFaceListIsNotEmpty) {
  // A level list keeps the smallest triangle where a submesh has no faces of
  // its own; the last level says to ignore it there.
  Ogre::MeshPtr mesh = MakeMesh({Sub{false, kQuad, kQuadFaces, {{0, 1, 2}}},
                                 Sub{false, kQuad, kQuadFaces, {{0, 1, 2}}}},
                                {}, {100.0f});
  Ogre::Entity* e = Place(mesh, {0, 0, 0});
  // At 200 the level is 1: submesh 0, whose last level is 1, keeps one triangle, while submesh 1,
  // whose last level is 0, is dropped; at 10 the level is 0 and both quads give 4 triangles.
  const std::vector<uint16_t> lastLevels = {1, 0};
  CollisionData data;
  GatherCollisionGeometry(data, *e, 200.0f, &lastLevels);
  EXPECT_EQ(data.triangleCount, 1u);
  CollisionData near;
  GatherCollisionGeometry(near, *e, 10.0f, &lastLevels);
  EXPECT_EQ(near.triangleCount, 4u) << "at level 0 every submesh counts";
}

TEST_F(OgreHeadless, SwitchBuildsTheCurrentSetAndReleasesThePreviousOne) {
  Ogre::MeshPtr floorMesh = MakeMesh({Sub{false, {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, kQuadFaces, {}}});
  Ogre::Entity* low = Place(floorMesh, {0, 0, 0});
  Ogre::Entity* high = Place(floorMesh, {0, 20, 0});

  std::vector<CollisionSlot> sets(3);
  std::unique_ptr<KDTreeBuildingThread> thread;
  std::vector<std::string> profiled;
  // The first hook records one entry per tree build, which lets the test count builds; the second
  // is left empty.
  ProfileHooks hooks{[&](const std::string& s) { profiled.push_back(s); }, {}};
  RayTrace rays;
  float distance = 0;

  // First selection: nothing was current.
  SwitchCollisionTree(thread, nullptr, sets[0], 0, {{low, nullptr}}, 50.0f, hooks);
  ASSERT_TRUE(thread);
  int pumped = 0;
  thread->WaitWhileProcessingEvents([&] { ++pumped; });
  ASSERT_TRUE(sets[0].IsReady());
  // The ray starts at y 30 pointing down and meets the low floor at y 0, 30 units away.
  ASSERT_TRUE(rays.Intersect({0, -1, 0}, {0, 30, 0}, sets[0], &distance));
  EXPECT_NEAR(distance, 30.0f, 1e-4);
  EXPECT_EQ(profiled, std::vector<std::string>{"ipprKDTreeBuildAlloc()"});

  // Switching to the same set changes nothing.
  KDTreeBuildingThread* before = thread.get();
  // Switching to the current slot starts no new thread, and set 0 keeps its tree even though
  // another instance list is passed.
  SwitchCollisionTree(thread, &sets[0], sets[0], 0, {{high, nullptr}}, 50.0f, hooks);
  EXPECT_EQ(thread.get(), before);
  EXPECT_TRUE(sets[0].IsReady());

  // To set 1: set 0 loses its data and its ready flag.
  SwitchCollisionTree(thread, &sets[0], sets[1], 1, {{high, nullptr}, {low, nullptr}}, 50.0f, hooks);
  thread->WaitWhileProcessingEvents({});
  EXPECT_EQ(thread->SetIndex(), 1);
  EXPECT_FALSE(sets[0].IsReady());
  EXPECT_EQ(sets[0].data->Scene(), nullptr);
  EXPECT_FALSE(rays.Intersect({0, -1, 0}, {0, 30, 0}, sets[0], &distance));
  ASSERT_TRUE(rays.Intersect({0, -1, 0}, {0, 30, 0}, sets[1], &distance));
  // Set 1 holds both floors, and the ray meets the high one at y 20 first, 10 units down.
  EXPECT_NEAR(distance, 10.0f, 1e-4);

  // To set 2, whose instances are all non-collidable: ready at once, rays miss.
  SwitchCollisionTree(thread, &sets[1], sets[2], 2, {}, 50.0f, hooks);
  thread->WaitWhileProcessingEvents({});
  EXPECT_TRUE(sets[2].IsReady());
  EXPECT_EQ(sets[2].QueryScene(), nullptr);
  EXPECT_FALSE(sets[1].IsReady());
  EXPECT_FALSE(rays.Intersect({0, -1, 0}, {0, 30, 0}, sets[2], &distance));
  EXPECT_EQ(profiled.size(), 2u);
}

TEST_F(OgreHeadless, LodDistanceIsTheLargerHorizontalHalfExtent) {
  // Half extents are 20 along x and 30 along z, giving 30, and y is ignored despite its 500; the
  // second box gives x's half of 2 over z's 1, and an empty box gives 0.
  EXPECT_FLOAT_EQ(CollisionLodDistance(Ogre::AxisAlignedBox(-10, -500, -40, 30, 500, 20)), 30.0f);
  EXPECT_FLOAT_EQ(CollisionLodDistance(Ogre::AxisAlignedBox(0, 0, 0, 4, 1, 2)), 2.0f);
  EXPECT_FLOAT_EQ(CollisionLodDistance(Ogre::AxisAlignedBox()), 0.0f);
}

}  // namespace

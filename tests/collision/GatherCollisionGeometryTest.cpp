#include "GatherCollisionGeometry.h"
#include "RayTrace.h"
#include "SwitchCollisionTree.h"

#include "OgreHeadless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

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
  EXPECT_EQ(data.indices, (std::vector<uint32_t>{0, 1, 2, 1, 3, 4, 5, 1, 5, 4, 3, 1, 6, 7, 8, 1}));
  ExpectNear(Vertex(data, 5), kQuad[3]);
  ExpectNear(Vertex(data, 6), {5, 0, 1});

  // Gathering appends: a second entity adds after the first.
  Ogre::Entity* again = Place(mesh, {0, 10, 0});
  GatherCollisionGeometry(data, *again, 0.0f);
  EXPECT_EQ(data.vertexCount, 18u);
  EXPECT_EQ(data.triangleCount, 8u);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << (c.lastLevels ? " with" : " without")
                                    << " last levels");
    CollisionData data;
    GatherCollisionGeometry(data, *e, c.distance, c.lastLevels);
    EXPECT_EQ(data.triangleCount, c.triangles);
    EXPECT_EQ(data.indices, c.indices);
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
  ProfileHooks hooks{[&](const std::string& s) { profiled.push_back(s); }, {}};
  RayTrace rays;
  float distance = 0;

  // First selection: nothing was current.
  SwitchCollisionTree(thread, nullptr, sets[0], 0, {{low, nullptr}}, 50.0f, hooks);
  ASSERT_TRUE(thread);
  int pumped = 0;
  thread->WaitWhileProcessingEvents([&] { ++pumped; });
  ASSERT_TRUE(sets[0].IsReady());
  ASSERT_TRUE(rays.Intersect({0, -1, 0}, {0, 30, 0}, sets[0], &distance));
  EXPECT_NEAR(distance, 30.0f, 1e-4);
  EXPECT_EQ(profiled, std::vector<std::string>{"ipprKDTreeBuildAlloc()"});

  // Switching to the same set changes nothing.
  KDTreeBuildingThread* before = thread.get();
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
  EXPECT_FLOAT_EQ(CollisionLodDistance(Ogre::AxisAlignedBox(-10, -500, -40, 30, 500, 20)), 30.0f);
  EXPECT_FLOAT_EQ(CollisionLodDistance(Ogre::AxisAlignedBox(0, 0, 0, 4, 1, 2)), 2.0f);
  EXPECT_FLOAT_EQ(CollisionLodDistance(Ogre::AxisAlignedBox()), 0.0f);
}

}  // namespace

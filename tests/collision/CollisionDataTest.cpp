/*
 * Tests collision sets. A synchronous build fills the bounding box, frees the vertex and index
 * arrays, and answers rays. Sets without triangles become ready without building a tree. Rays find
 * nothing while a slot's ready flag is false, and Release empties the data. KDTreeBuildingThread
 * is driven in a fixed order: fill slot.Data(), construct the thread with slot, set index and
 * profiling hooks, Run, then WaitWhileProcessingEvents. It reports the build through the hooks,
 * and it needs the wait to keep calling the event callback.
 */
#include "BuildCollisionTree.h"
#include "KDTreeBuildingThread.h"
#include "RayTrace.h"
#include "TestScenes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

TEST(CollisionData, BuildFillsBoundBoxFreesArraysAndAnswersRays) {
  CollisionSlot slot;
  TestScene().Box({-10, 0, -20}, {30, 5, 40}).BuildInto(slot);

  ASSERT_TRUE(slot.IsReady());
  const CollisionData& data = *slot.data;
  ASSERT_NE(data.Scene(), nullptr);
  EXPECT_TRUE(data.vertices.empty());
  EXPECT_TRUE(data.indices.empty());
  // Capacity 0 shows the arrays' memory was released, not just cleared.
  EXPECT_EQ(data.vertices.capacity(), 0u);
  EXPECT_EQ(data.indices.capacity(), 0u);
  ASSERT_TRUE(data.HasBoundBox());
  // Minimum corner then maximum corner, as passed to Box.
  const float expected[6] = {-10, 0, -20, 30, 5, 40};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(data.BoundBox()[i], expected[i]) << i;

  RayTrace rays;
  float distance = 0;
  // Direction first, then origin: from (0,3,0) inside the box, a ray straight down meets the
  // bottom face y=0 after 3 units.
  ASSERT_TRUE(rays.Intersect({0, -1, 0}, {0, 3, 0}, slot, &distance));
  EXPECT_NEAR(distance, 3.0f, 1e-5);
}

TEST(CollisionData, SetsWithoutTrianglesAreReadyAtOnceAndMissEverything) {
  struct Case {
    const char* name;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
  };
  const std::vector<Case> cases = {
      {"nothing gathered", {}, {}},
      {"vertices but no triangles", {0, 0, 0, 1, 0, 0, 0, 0, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSlot slot;
    CollisionData& data = slot.Data();
    data.vertices = c.vertices;
    data.indices = c.indices;
    data.vertexCount = uint32_t(c.vertices.size() / 3);
    // Each triangle takes four indices (three vertex indices and a trailing 1, as TestScene writes
    // them), and each vertex takes three floats. So the second case gives 3 vertices and 0
    // triangles.
    data.triangleCount = uint32_t(c.indices.size() / 4);
    int profileCalls = 0;
    // Both hooks count, so any call means a tree build was attempted.
    ProfileHooks hooks{[&](const std::string&) { ++profileCalls; }, [&](const std::string&) { ++profileCalls; }};
    KDTreeBuildingThread thread(slot, 0, hooks);
    thread.Run();
    // An empty callback: the wait has no events of its own to process.
    thread.WaitWhileProcessingEvents({});
    EXPECT_TRUE(slot.IsReady());
    EXPECT_EQ(slot.QueryScene(), nullptr);
    EXPECT_FALSE(slot.data->HasBoundBox());
    EXPECT_EQ(profileCalls, 0) << "no tree is built, so nothing is profiled";

    RayTrace rays;
    float distance = -1;
    for (const Vec3& dir : {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0.3, 0.2, -0.9}}) {
      EXPECT_FALSE(rays.Intersect(dir, {0, 1, 0}, slot, &distance));
      // The first argument is the segment's end point; scaling by 1e6 makes the segment long
      // enough to reach anything in range.
      EXPECT_FALSE(rays.IsOccluded(dir * 1e6, {0, 1, 0}, slot));
    }
    // Misses must leave the output distance untouched.
    EXPECT_EQ(distance, -1);
  }
}

TEST(CollisionData, QueriesFindNothingUntilTheSetIsReady) {
  CollisionSlot slot;
  TestScene().Floor(0, -10, 10, -10, 10).BuildInto(slot);
  // The tree is fully built; only the flag is cleared, so the misses below come from the flag
  // alone.
  slot.ready.store(false);
  RayTrace rays;
  float distance;
  EXPECT_FALSE(rays.Intersect({0, -1, 0}, {0, 1, 0}, slot, &distance));
  EXPECT_FALSE(rays.IsOccluded({0, -5, 0}, {0, 1, 0}, slot));
  slot.ready.store(true);
  EXPECT_TRUE(rays.Intersect({0, -1, 0}, {0, 1, 0}, slot, &distance));
  EXPECT_TRUE(rays.IsOccluded({0, -5, 0}, {0, 1, 0}, slot));
}

TEST(CollisionData, ReleaseReturnsToTheEmptyState) {
  CollisionSlot slot;
  TestScene().Floor(0, -10, 10, -10, 10).BuildInto(slot);
  slot.data->Release();
  EXPECT_EQ(slot.data->Scene(), nullptr);
  EXPECT_FALSE(slot.data->HasBoundBox());
  EXPECT_EQ(slot.data->vertexCount, 0u);
  EXPECT_EQ(slot.data->triangleCount, 0u);
}

TEST(KDTreeBuildingThread, ProfilesTheBuildUnderItsSectionName) {
  CollisionSlot slot;
  CollisionData& data = slot.Data();
  data.vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  data.indices = {0, 1, 2, 1};
  data.vertexCount = 3;
  data.triangleCount = 1;

  std::vector<std::string> events;
  bool readyAtEnd = false;
  ProfileHooks hooks{[&](const std::string& s) { events.push_back("begin " + s); },
                     [&](const std::string& s) {
                       events.push_back("end " + s);
                       // Readiness is sampled inside the end hook, so the slot must already be
                       // marked ready when the build reports its end.
                       readyAtEnd = slot.IsReady();
                     }};
  // Set index 3 is only stored and reported back; it does not change the profiled section name.
  KDTreeBuildingThread thread(slot, 3, hooks);
  EXPECT_EQ(thread.SetIndex(), 3);
  thread.Run();
  thread.WaitWhileProcessingEvents({});
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(events, (std::vector<std::string>{"begin ipprKDTreeBuildAlloc()", "end ipprKDTreeBuildAlloc()"}));
  EXPECT_TRUE(readyAtEnd);
  EXPECT_TRUE(slot.IsReady());
  EXPECT_TRUE(slot.data->vertices.empty());
}

TEST(KDTreeBuildingThread, KeepsProcessingEventsWhileWaiting) {
  // The build blocks until the waiting side has processed an event: a wait
  // that stopped handling events would never see the build end.
  CollisionSlot slot;
  CollisionData& data = slot.Data();
  data.vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  data.indices = {0, 1, 2, 1};
  data.vertexCount = 3;
  data.triangleCount = 1;

  std::promise<void> eventHandled;
  std::shared_future<void> handled = eventHandled.get_future().share();
  bool releasedByEvent = false;
  ProfileHooks hooks{[&](const std::string&) {
                       // The begin hook blocks the build thread until the waiting thread's event
                       // callback fulfils the promise. The 10 s timeout turns a stalled wait into
                       // a failed check instead of a hang.
                       releasedByEvent = handled.wait_for(std::chrono::seconds(10)) ==
                                         std::future_status::ready;
                     },
                     {}};
  KDTreeBuildingThread thread(slot, 0, hooks);
  thread.Run();
  int events = 0;
  thread.WaitWhileProcessingEvents([&] {
    // The promise is fulfilled only on the first call, since a second set_value would throw
    // std::future_error.
    if (events++ == 0) eventHandled.set_value();
  });
  EXPECT_TRUE(releasedByEvent);
  EXPECT_GE(events, 1);
  EXPECT_TRUE(slot.IsReady());
}

}  // namespace

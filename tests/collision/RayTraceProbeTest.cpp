#include "FloorProbe.h"
#include "PivotPick.h"
#include "RayTrace.h"
#include "TestScenes.h"
#include "WallProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RayTrace, IntersectMeasuresWorldDistanceWhateverTheDirectionLength) {
  CollisionSlot slot;
  TestScene().WallZ(-50, -100, 100, -100, 100).BuildInto(slot);
  RayTrace rays;
  for (double scale : {1e-3, 1.0, 7.5, 1e4}) {
    float distance = 0;
    ASSERT_TRUE(rays.Intersect(Vec3{0, 0, -1} * scale, {0, 0, 0}, slot, &distance)) << scale;
    EXPECT_NEAR(distance, 50.0, 1e-3) << scale;
  }
  float distance = 0;
  ASSERT_TRUE(rays.Intersect(Vec3{3, 0, -4}, {0, 0, 0}, slot, &distance));
  EXPECT_NEAR(distance, 62.5, 1e-3);  // 50 / cos: the ray leans 3:4
  EXPECT_FALSE(rays.Intersect({0, 0, 1}, {0, 0, 0}, slot, &distance)) << "the wall is behind";
  EXPECT_FALSE(rays.Intersect({0, 0, 0}, {0, 0, 0}, slot, &distance)) << "no direction, no ray";
}

TEST(RayTrace, IsOccludedLooksOnlyAlongTheSegment) {
  CollisionSlot slot;
  TestScene().WallZ(-50, -100, 100, -100, 100).BuildInto(slot);
  RayTrace rays;
  EXPECT_FALSE(rays.IsOccluded({0, 0, -49}, {0, 0, 0}, slot));
  EXPECT_TRUE(rays.IsOccluded({0, 0, -51}, {0, 0, 0}, slot));
  EXPECT_FALSE(rays.IsOccluded({0, 0, 100}, {0, 0, 0}, slot));
  EXPECT_FALSE(rays.IsOccluded({500, 0, -200}, {0, 0, 0}, slot)) << "passes beside the wall";
}

TEST(FloorProbe, MeasuresStraightDownFromTheMovedPosition) {
  CollisionSlot slot;
  TestScene().Floor(0, -10, 10, -10, 10).Floor(5, 10, 20, -10, 10).BuildInto(slot);
  RayTrace rays;
  const Vec3 eye{0, 17, 0};
  EXPECT_NEAR(FloorProbe(rays, slot.QueryScene(), eye, {}), 17.0, 1e-4);
  EXPECT_NEAR(FloorProbe(rays, slot.QueryScene(), eye, {15, 1, 0}), 13.0, 1e-4);
  EXPECT_EQ(FloorProbe(rays, slot.QueryScene(), eye, {40, 0, 0}), kNoHit);
  EXPECT_EQ(FloorProbe(rays, nullptr, eye, {}), kNoHit);
}

WallProbeView View() { return WallProbeView{1.0471975803375244, 1280, 170.0}; }

TEST(WallProbe, DiagonalMoveIntoACornerReportsTheNearerWallThroughTheSideRays) {
  // Walls x = 10 and z = -30; moving along (1, 0, −1) the axis ray meets
  // x = 10 only after 10·√2, but the side ray turned 45° sees it square on.
  CollisionSlot slot;
  TestScene().WallX(10, -500, 500, -500, 500).WallZ(-30, -500, 500, -500, 500).BuildInto(slot);
  RayTrace rays;
  const float h = WallProbe(rays, slot.QueryScene(), {0, 0, 0}, {1, 0, -1}, 8.0, View());
  EXPECT_NEAR(h, 10.0, 1e-3);

  // Mirrored corner: the nearer wall is now the one across z.
  CollisionSlot mirrored;
  TestScene().WallX(30, -500, 500, -500, 500).WallZ(-10, -500, 500, -500, 500).BuildInto(mirrored);
  EXPECT_NEAR(WallProbe(rays, mirrored.QueryScene(), {0, 0, 0}, {1, 0, -1}, 8.0, View()), 10.0, 1e-3);
}

TEST(WallProbe, SeesObstaclesFromAThirdOfTheEyeHeightWhenStandingOnAFloor) {
  // Eye 170 above the floor: the probe casts from 170 − ⅔·170 ≈ 56.7, with
  // offset rays 25 pixels (at the stop distance) above and below.
  const double u = 25.0 * 2.0 * 8.0 * std::tan(1.0471975803375244 / 2) / 1280;
  struct Case {
    double obstacleTop;
    bool seen;
  } cases[] = {{40.0, false}, {56.66 - u - 0.05, false}, {56.66 - u + 0.05, true}, {60.0, true}, {300.0, true}};
  for (const Case& c : cases) {
    CollisionSlot slot;
    TestScene().Floor(0, -500, 500, -500, 500).WallZ(-50, -500, 500, 0, c.obstacleTop).BuildInto(slot);
    RayTrace rays;
    const float h = WallProbe(rays, slot.QueryScene(), {0, 170, 0}, {0, 0, -3}, 8.0, View());
    SCOPED_TRACE(c.obstacleTop);
    if (c.seen) EXPECT_NEAR(h, 50.0, 1e-3);
    else EXPECT_EQ(h, kNoHit);
  }
}

TEST(WallProbe, CastsFromTheEyeWellAboveTheFloorAndFindsNothingWithoutATree) {
  CollisionSlot slot;
  // Floor 500 below, a low wall that the eye passes over, a lintel at eye level.
  TestScene()
      .Floor(0, -500, 500, -500, 500)
      .WallZ(-40, -500, 500, 0, 200)
      .WallZ(-70, -500, 500, 495, 505)
      .BuildInto(slot);
  RayTrace rays;
  EXPECT_NEAR(WallProbe(rays, slot.QueryScene(), {0, 500, 0}, {0, 0, -1}, 8.0, View()), 70.0, 1e-3);
  EXPECT_EQ(WallProbe(rays, nullptr, {0, 500, 0}, {0, 0, -1}, 8.0, View()), kNoHit);
}

TEST(WallProbe, OffsetRaysCatchAThinPostBesideTheAxis) {
  // A post 0.5 units wide, 2 units to the side of the path: the axis and 45°
  // rays miss it, the rays shifted sideways by the move's length meet it.
  CollisionSlot slot;
  TestScene().Box({1.75, -500, -40.5}, {2.25, 500, -40}).BuildInto(slot);
  RayTrace rays;
  const float h = WallProbe(rays, slot.QueryScene(), {0, 0, 0}, {0, 0, -2}, 8.0, View());
  EXPECT_NEAR(h, 40.0, 1e-3);
  EXPECT_EQ(WallProbe(rays, slot.QueryScene(), {0, 0, 0}, {0, 0, -1}, 8.0, View()), kNoHit)
      << "a shorter move offsets the rays by only 1 unit";
}

TEST(PivotPick, ReturnsTheHitPointOrNothing) {
  CollisionSlot slot;
  TestScene().Floor(0, -100, 100, -100, 100).BuildInto(slot);
  RayTrace rays;
  const auto hit = PivotPick(rays, slot.QueryScene(), {0, 10, 0}, {0.5, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->x, 5.0, 1e-4);
  EXPECT_NEAR(hit->y, 0.0, 1e-4);
  EXPECT_NEAR(hit->z, 0.0, 1e-4);
  EXPECT_FALSE(PivotPick(rays, slot.QueryScene(), {0, 10, 0}, {0, 1, 0}).has_value()) << "sky";
}

}  // namespace

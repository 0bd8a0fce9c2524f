#include "CameraNavigation.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the view direction between 0.001 rad from straight up and the same
// from straight down.
constexpr double kMinPolar = 0.001;
constexpr double kMaxPolar = 3.1405928;
constexpr double kStill = 1e-10;
constexpr float kFloorLimit = 3.4028235e37f;
constexpr double kRestTolerance = 1e-6;  // relative; a few float ulps
// Surfaces stacked above the reachable floor (roof over slab over floor) are
// skipped one probe each; more than this many is no floor one can reach.
constexpr int kMaxFloorProbes = 8;

// How far below a skipped surface the next floor probe starts, so that the
// single-precision ray does not find the same surface again.
double FloorProbeClearance(double y) { return 1e-4 * std::max(1.0, std::abs(y)); }

double ClampPitch(double p, const Vec3& viewDirection) {
  const double alpha = viewDirection.AngleTo(Vec3{0, 1, 0});
  if (alpha - p < kMinPolar) return alpha - kMinPolar;
  if (alpha - p > kMaxPolar) return alpha - kMaxPolar;
  return p;
}

}  // namespace

void UpdateSpeeds(NavigatorState& state, int speedLevel, double movementSpeedRef) {
  double factor = 1.0;
  if (speedLevel > 0) factor = speedLevel + 1.0;
  else if (speedLevel < 0) factor = 1.0 / (1.0 - speedLevel);
  state.moveSpeed = factor * movementSpeedRef;
  state.fallAcceleration = static_cast<float>(state.moveSpeed);
}

double NavigationTimeStep(double lastFrameTime, double now) {
  if (!(lastFrameTime > 0.0)) return 0.0;
  return std::clamp(now - lastFrameTime, 0.0, kMaxNavigationStep);
}

void Jump(NavigatorState& state, int moveMode) {
  if (moveMode != 1) return;
  if (state.fallSpeed > -1.5 * state.moveSpeed) state.fallSpeed -= static_cast<float>(state.moveSpeed);
}

void SetPivot(NavigatorState& state, const std::optional<Vec3>& pick) {
  if (pick) state.pivot = *pick;
  else state.ClearPivot();
}

NavigationStep ComputeNavigation(const NavigationFrame& frame, NavigatorState& state,
                                 INavigationProbes& probes) {
  const NavigationInput& in = frame.input;
  const NavigationSettings& set = frame.settings;
  const double dt = frame.dt;
  const Vec3 P = frame.pose.position;
  const Quat& q = frame.pose.orientation;
  const Vec3 forward = q.Forward();
  const Vec3 right = q.Right();
  const Vec3 flatForward = Vec3{forward.x, 0, forward.z}.Normalised();

  NavigationStep step;
  Vec3 M;
  double p = 0.0, y = 0.0;
  bool freeVertical = false;

  // Mouse: rates grow with the distance from where the drag started.
  const double k = set.windowHeight / 10.0;
  if (in.hasCapture && k > 0.0) {
    const double dx = in.mouseX - state.anchorX;
    const double dy = in.mouseY - state.anchorY;
    const double turn = state.turnSpeed * dt;
    const double move = state.moveSpeed * dt;
    if (in.leftButton && in.rightButton) {
      M += Vec3{0, 1, 0} * (-dy / k * move) + right * (dx / k * move);
      freeVertical = true;
      state.fallSpeed = 0.0f;
    } else if (in.leftButton && !in.ctrl) {
      y += -dx / k * turn;
      M += flatForward * (-dy / k * move);
    } else if (in.leftButton && !in.shift) {
      step.timeScale = static_cast<float>(1200.0 * dx / k);
    } else if (in.leftButton) {
      step.sunAzimuth = set.sunAzimuth + (-dx / k) * turn;
    } else if (in.rightButton && !in.ctrl) {
      y += -dx / k * turn;
      p += -dy / k * turn;
    } else if (in.rightButton && state.HasPivot()) {
      // Orbit: turn by (y, p) and move P round the pivot by the same turn, so
      // the camera keeps facing it.
      y -= dx / k * turn;
      p -= dy / k * turn;
      p = ClampPitch(p, forward);
      const double beta = (P - state.pivot).AngleTo(Vec3{0, 1, 0});
      if (beta + p < kMinPolar) p = kMinPolar - beta;
      else if (beta + p > kMaxPolar) p = kMaxPolar - beta;
      const Quat qY = Quat::FromAngleAxis(y, Vec3{0, 1, 0});
      const Quat qP = Quat::FromAngleAxis(-p, q.Up().Cross(state.pivot - P));
      const Vec3 O = P - state.pivot;
      M += (qY * qP).Rotate(O) - O;
    }
    state.lastMouseX = in.mouseX;
    state.lastMouseY = in.mouseY;
  }

  if (in.hasFocus) {
    const double move = state.moveSpeed * dt;
    const double turn = state.turnSpeed * dt;
    if (in.left) M -= right * move;
    if (in.right) M += right * move;
    if (in.up) p += turn;
    if (in.down) p -= turn;
    if (in.pageUp) M.y += move;
    if (in.pageDown) M.y -= move;
    if (in.keyA) y += turn;
    if (in.keyD) y -= turn;
    if (in.keyW) M += flatForward * move;
    if (in.keyS) M -= flatForward * move;
  }

  Vec3 T;
  if (set.moveMode != 1 || freeVertical) {
    T = P + M;
  } else {
    if (!in.shift) {
      // Stop the move hitDepth short of the nearest obstacle in its direction.
      const double h = probes.WallProbe(P, M, set.hitDepth);
      const double len = M.Length();
      if (set.hitDepth > h - len) {
        M = set.hitDepth <= h ? M.Normalised() * (h - set.hitDepth) : Vec3{};
      }
    }
    // The floor is the highest surface under the eye that a person could
    // step onto: at most half the eye height above the feet. Anything higher
    // (a roof's eaves, the slab above a stair, a table top) is something the
    // eye has passed into or beside, and the floor lies further down.
    const double highestStep = P.y - 0.5 * set.eyeHeight;
    Vec3 probeMove = M;
    float f = probes.FloorProbe(P, probeMove);
    double floorY = P.y + probeMove.y - f;
    for (int i = 0; i < kMaxFloorProbes && f < kFloorLimit && floorY > highestStep; ++i) {
      probeMove.y = floorY - P.y - FloorProbeClearance(floorY);
      f = probes.FloorProbe(P, probeMove);
      floorY = P.y + probeMove.y - f;
    }
    if (f < kFloorLimit && floorY > highestStep) f = kNoHit;  // nothing to stand on within reach
    if (f < kFloorLimit) {
      state.fallSpeed += static_cast<float>(state.fallAcceleration * dt);
      M.y -= state.fallSpeed * dt;
    } else {
      state.fallSpeed = 0.0f;
    }
    T = P + M;
    if (f < kFloorLimit && set.eyeHeight > T.y - floorY) {
      T.y = floorY + set.eyeHeight;
      // Resting on the floor, the single-precision ray distance can put the
      // eye an ulp off its last height every frame; without this dead band a
      // walker standing still would never get a still frame.
      if (std::abs(T.y - P.y) <= kRestTolerance * std::max(1.0, std::abs(P.y))) T.y = P.y;
      state.fallSpeed = 0.0f;
    }
    // Rising (a jump, Page Up, a step up) stops HitDepth below a ceiling.
    if (T.y > P.y) {
      const float c = probes.CeilingProbe(P, M);
      if (c < kFloorLimit) {
        const double highest = P.y + c - set.hitDepth;
        if (T.y > highest) {
          T.y = std::max(P.y, highest);
          state.fallSpeed = std::max(state.fallSpeed, 0.0f);
        }
      }
    }
  }

  step.position = T;
  step.orientation = q;
  if ((T - P).Length() < kStill && std::abs(p) < kStill && std::abs(y) < kStill) {
    step.moved = false;
    step.position = P;
    state.navigationState = 1;
    return step;
  }

  p = ClampPitch(p, forward);
  step.moved = true;
  step.pitch = p;
  step.yaw = y;
  // Pitch about the camera's own X axis, then yaw about the world's Y axis.
  step.orientation =
      (Quat::FromAngleAxis(y, Vec3{0, 1, 0}) * (q * Quat::FromAngleAxis(p, Vec3{1, 0, 0})))
          .Normalised();
  state.navigationState = 2;
  return step;
}

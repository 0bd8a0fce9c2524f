#pragma once
// The data the per-frame camera navigation reads and keeps.

#include "NavigationMath.h"
#include "RayTrace.h"

// Camera pose in world space (the camera sits at its node's origin).
struct CameraPose {
  Vec3 position;
  Quat orientation;
};

// Input polled by the view for one frame.
struct NavigationInput {
  // Mouse: only read while the view holds the mouse capture.
  bool hasCapture = false;
  bool leftButton = false;
  bool rightButton = false;
  bool ctrl = false;
  bool shift = false;      // also disables the wall stop in walk mode
  int mouseX = 0, mouseY = 0;  // client pixels
  // Keyboard: only read while the main frame or the view has the focus.
  bool hasFocus = false;
  bool left = false, right = false, up = false, down = false;
  bool pageUp = false, pageDown = false;
  bool keyA = false, keyD = false, keyW = false, keyS = false;
};

// Scene settings the navigation uses (main.cfg values and constants).
struct NavigationSettings {
  int moveMode = 0;               // 1 walk, otherwise fly
  double eyeHeight = 1.0;
  double hitDepth = 8.0;          // distance kept to walls
  double cameraFOV = 1.0471975803375244;
  double sunAzimuth = 0.0;
  int windowWidth = 1;            // render window, pixels
  int windowHeight = 1;
};

// Navigation part of a view's navigator; persists between frames.
struct NavigatorState {
  static constexpr double kDefaultTurnSpeed = 0.2617994;  // 15° per second

  double moveSpeed = 1.0;
  double turnSpeed = kDefaultTurnSpeed;
  int lastMouseX = 0, lastMouseY = 0;
  int anchorX = 0, anchorY = 0;
  double lastFrameTime = -1.0;  // seconds; −1: no frame yet
  int navigationState = 0;      // 0 idle, 1 still frame, 2 moving
  float fallSpeed = 0.0f;       // positive downwards
  float fallAcceleration = 1.0f;
  Vec3 pivot{kNoHit, kNoHit, kNoHit};

  bool HasPivot() const {
    constexpr double kLimit = 3.4024831e38;
    return pivot.x < kLimit && pivot.y < kLimit && pivot.z < kLimit;
  }
  void ClearPivot() { pivot = Vec3{kNoHit, kNoHit, kNoHit}; }

  // What releasing the render window resets.
  void Reset() {
    turnSpeed = kDefaultTurnSpeed;
    navigationState = 0;
    lastFrameTime = -1.0;
    fallSpeed = 0.0f;
    moveSpeed = 1.0;
    fallAcceleration = 1.0f;
  }
};

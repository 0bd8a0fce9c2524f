/*
 * Keeps one process-wide SceneConstants in a function-local static, handed out by reference and
 * overwritten whole by SetSceneConstants.
 */
#include "SceneConstants.h"

namespace {
SceneConstants& ProcessConstants() {
    static SceneConstants constants;  // built-in values until a scene is read
    return constants;
}
}  // namespace

SceneConstants SceneConstants::ReaderDefaults() {
    SceneConstants c;
    c.minEyeHeight = 0.0001f;
    c.eyeHeightStep = 3.0f;
    c.defaultEyeHeight = 69.0f;
    c.hitDepth = 8.0f;
    c.cloudHeightRef = 42000.0f;
    c.movementSpeedRef = 200.0f;
    c.cameraKeyAnimationRef = 40.0f;
    return c;
}

const SceneConstants& GetSceneConstants() { return ProcessConstants(); }

// Replaces all seven fields at once, so a reference taken earlier from GetSceneConstants sees the
// new values.
void SetSceneConstants(const SceneConstants& constants) { ProcessConstants() = constants; }

// The seven scene-wide constants of main.cfg ("/Settings/ConstTable/"). They
// are process-wide rather than per document: they keep their built-in values
// until the first scene is read, and every read of a main.cfg sets all seven.
#pragma once

struct SceneConstants {
    float minEyeHeight = 0.5f;           // lower bound of the eye height (eye-height pop-up)
    float eyeHeightStep = 4.0f;          // spin step of the eye height
    float defaultEyeHeight = 69.0f;      // kept, not used
    float hitDepth = 8.0f;               // collision stop distance; near clip = half of it; sky-box distance
    float cloudHeightRef = 42000.0f;     // kept, not used
    float movementSpeedRef = 45.0f;      // movement speed scale
    float cameraKeyAnimationRef = 0.0f;  // kept, not used

    // The values a main.cfg read gives to keys it does not hold (they differ
    // from the built-in values above).
    static SceneConstants ReaderDefaults();

    bool operator==(const SceneConstants& o) const {
        return minEyeHeight == o.minEyeHeight && eyeHeightStep == o.eyeHeightStep &&
               defaultEyeHeight == o.defaultEyeHeight && hitDepth == o.hitDepth &&
               cloudHeightRef == o.cloudHeightRef && movementSpeedRef == o.movementSpeedRef &&
               cameraKeyAnimationRef == o.cameraKeyAnimationRef;
    }
    bool operator!=(const SceneConstants& o) const { return !(*this == o); }
};

// The process-wide values (user-interface thread only).
const SceneConstants& GetSceneConstants();
void SetSceneConstants(const SceneConstants& constants);

// Near and far clip distances that keep the whole scene visible from the
// camera: inside the scene box the far plane covers its diagonal, outside it
// reaches past the far side of the box.
#pragma once

struct ClipPlanes {
    float nearClip;
    float farClip;
};

// `boxMin`/`boxMax` are the scene box corners; `hitDepth` the scene's wall
// distance, of which half is the near plane.
ClipPlanes ComputeClipPlanes(const float cameraPosition[3], const float boxMin[3], const float boxMax[3],
                             float hitDepth);

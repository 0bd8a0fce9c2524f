// Near and far clip distances for the scene camera. The far plane keeps the
// whole scene visible: inside the scene box it covers its diagonal, outside it
// reaches past the far side of the box. The near plane lies closer than
// anything the eye can come to: a walker stops HitDepth short of a wall along
// the way it moves, but may pass beside a wall, a window reveal or a door
// frame closer than that, so the near plane is a fraction of HitDepth; from
// outside the scene box nothing is nearer than the box itself, and the near
// plane moves out with it to keep the depth buffer's precision.
#pragma once

struct ClipPlanes {
    float nearClip;
    float farClip;
};

// Fraction of HitDepth that the near plane keeps at most from the eye.
inline constexpr float kNearClipHitDepthFraction = 0.25f;

// `boxMin`/`boxMax` are the scene box corners; `hitDepth` the scene's wall distance.
ClipPlanes ComputeClipPlanes(const float cameraPosition[3], const float boxMin[3], const float boxMax[3],
                             float hitDepth);

// Distance from the eye to the faces of a sky box that these planes show
// whole: beyond the near plane, with its corners (at distance × sqrt 3)
// before the far plane.
float SkyBoxDistance(const ClipPlanes& planes);

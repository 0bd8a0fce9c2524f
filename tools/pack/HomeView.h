// The home camera of a package whose description gives none: a view that
// frames the whole scene, and the near distance that suits its size.
#pragma once

#include <array>
#include <vector>

struct HomeView {
    std::array<float, 3> position{};
    std::array<float, 3> target{};  // looked at, without roll
    bool building = false;          // seen from eye height rather than from above
    float hitDepth = 0;             // collision distance; the viewer's near plane is half of it
};

// `minimum`/`maximum`: the scene's bounds in its units; `fieldOfView`:
// vertical, radians; `unitsPerMetre`: 1 for metres, 100 for centimetres.
// A scene of building size (at least 2 m high and 4 m across) is seen from
// eye height (1.6 m above its lowest point) at a three-quarter angle, an
// object from a three-quarter view 25 degrees above; either from the
// nearest distance at which every corner of the bounds is in view (within
// 90 % of the vertical field of view, across and up). When `outline` holds
// points of the geometry (extremes and a sample of its vertices), those
// are kept in view instead of the corners: a sparse model (legs, a frame)
// then fills more of the view than its box would let it.
HomeView FrameSceneBounds(const std::array<float, 3>& minimum, const std::array<float, 3>& maximum, float fieldOfView,
                          float unitsPerMetre, const std::vector<std::array<float, 3>>& outline = {});

#pragma once

#include <vector>

namespace Welkin {

// The soft round puff every cumulus particle is drawn with: white, with alpha
// falling off as 1 - 22/9 r^2 + 17/9 r^4 - 4/9 r^6 from the centre (r = 0) to
// the rim (r = 1) and 0 beyond.
class MetaballTexture {
public:
    // RGBA bytes, size x size, rows top to bottom.
    static std::vector<unsigned char> Make(int size);
};

}  // namespace Welkin

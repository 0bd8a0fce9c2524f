// tessarine-precipitation-textures: makes the pictures of rain, sleet, snow,
// lightning and rain shafts of the atmosphere engine.
//   tessarine-precipitation-textures <output folder>
#include "PrecipitationTextures.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    if (!PrecipitationTextures::WriteAll(argv[1])) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

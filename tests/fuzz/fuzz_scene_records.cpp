// Any bytes as scene.dat and name_map.dat: the readers may only succeed or
// throw their format error, never read past the end or allocate without bound.
#include <cstdint>
#include <stdexcept>

#include "NameMapFile.h"
#include "SceneRecordsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        SceneRecords records = ParseSceneRecords(data, size);
        (void)records;
    } catch (const std::runtime_error&) {
    }
    try {
        NameMap map;
        ParseNameMap(data, size, map);
    } catch (const std::runtime_error&) {
    }
    return 0;
}

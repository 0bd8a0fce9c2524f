// Reading and writing scene.dat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SceneRecords.h"

class DataStreamReader;
class DataStreamWriter;

extern const char* const kSceneFileName;        // "scene.dat"
extern const char* const kSceneFormatError;     // "Invalid format - scene.dat"

// Parses the bytes of a scene.dat. Throws std::runtime_error with
// "Invalid format - scene.dat" for a wrong magic, a truncated file or a count
// that cannot fit in the bytes left, and the translated
// "Version %d cannot be read." for a version outside 1000..2004.
SceneRecords ParseSceneRecords(const std::uint8_t* data, std::size_t size);

// Reads "scene.dat" of the workspace directory.
SceneRecords ReadSceneRecords(const std::string& workspacePath);

// Encodes the records in the given format version (1000..2004); fields that
// version does not have are left out.
std::vector<std::uint8_t> EncodeSceneRecords(const SceneRecords& records, std::uint32_t version);

// One SceneLight in the layout of the given scene.dat version; presets.dat
// stores its lights in the same layout.
void ReadSceneLight(DataStreamReader& in, std::uint32_t version, SceneLight& light);
void WriteSceneLight(DataStreamWriter& out, std::uint32_t version, const SceneLight& light);

// Smallest number of bytes one SceneLight takes in the given version.
std::size_t MinimumSceneLightBytes(std::uint32_t version);

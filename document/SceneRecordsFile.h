// Reading and writing scene.dat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SceneRecords.h"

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

// presets.dat: the document's ordered list of presets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Preset.h"

using PresetList = std::vector<std::shared_ptr<Preset>>;

extern const char* const kPresetsFileName;     // "presets.dat"
extern const char* const kPresetsFormatError;  // "Invalid format - presets.dat"

// A new preset of the kind a type code names, or null for an unknown code.
std::shared_ptr<Preset> CreatePreset(std::uint32_t type);

// Parses presets.dat bytes in the layout of the given scene.dat version.
// A wrong magic, a type code outside 0..3, a truncated record or a count that
// cannot fit in the bytes left throw std::runtime_error with
// "Invalid format - presets.dat".
PresetList ParsePresets(const std::uint8_t* data, std::size_t size, std::uint32_t sceneVersion);

// Reads "presets.dat" of the workspace directory; a missing file is the same
// format error.
PresetList ReadPresetsFile(const std::string& workspacePath, std::uint32_t sceneVersion);

// Encodes the list; null entries are refused with std::invalid_argument.
std::vector<std::uint8_t> EncodePresets(const PresetList& presets, std::uint32_t sceneVersion);

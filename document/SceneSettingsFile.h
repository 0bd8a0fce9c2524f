// main.cfg, the scene settings file: wxFileConfig's text format (groups in
// brackets, "name=value" lines, its escaping), UTF-8, numbers in the "C"
// convention. Version-dependent groups follow the version of scene.dat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SceneSettings.h"

extern const char* const kSceneSettingsFileName;  // "main.cfg"

// Reads the workspace's main.cfg over `settings` (a document's values after
// Reset): every key the version has replaces its field, with the reader
// default when missing; the groups an older version lacks (weather types
// before 1004, overlays before 2001) keep their values. A missing or
// unreadable file reads as a file without keys. The current camera becomes
// the home camera, the bounding box becomes finite, the date/time overlay
// is marked for rebuilding, and the seven scene constants become the
// process-wide values (SetSceneConstants). Content that is not valid text
// reads as a file without keys; what the toolkit reports about it goes to
// `toolkitMessages` (when given), never to the toolkit's own log (which a
// windowed program shows as a box).
void ReadSceneSettings(const std::string& workspacePath, std::uint32_t sceneVersion, SceneSettings& settings,
                       std::vector<std::string>* toolkitMessages = nullptr);

// The same over MakeDefaultSceneSettings() with the built-in application defaults.
SceneSettings ReadSceneSettings(const std::string& workspacePath, std::uint32_t sceneVersion);

// Writes `settings` as the main.cfg of a scene.dat of `sceneVersion` at
// `filePath`, replacing the file: every key that version reads, in reading
// order, so that ReadSceneSettings gives the same values back (text-only
// fields of image overlays and the derived fields are not stored; seasons
// of files up to 2002 are written in their old numbering). Throws
// std::runtime_error when the file cannot be written.
// Colours are stored as signed 32-bit ARGB values. The packing rounds each
// channel, so that a written colour reads back as the same colour.
ColourF ColourFromArgb(std::uint32_t argb);
std::uint32_t ArgbFromColour(const ColourF& colour);

void WriteSceneSettings(const std::string& filePath, const SceneSettings& settings,
                        std::uint32_t sceneVersion = kCurrentSceneVersion);

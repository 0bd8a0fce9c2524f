// Writes main.cfg through the toolkit's file configuration class, so that
// its escaping and number format are the ones the viewer reads back.
#pragma once

#include <cstdint>
#include <string>

#include "SceneSettings.h"

class SceneSettingsWriter {
public:
    // Writes every key; version-dependent groups are left out for scene.dat
    // versions that do not read them. Throws PackError on failure.
    static void Write(const SceneSettings& settings, std::uint32_t sceneVersion, const std::string& path);
};

// The graphics card's pixel-shader level, which switches whole features on
// and off: 400, 300, 230, 220, 210, 200 or 0.
#pragma once

#include <set>
#include <string>

// From shader profile names as the engine reports them ("ps_3_0", ...);
// the first match of the descending list wins.
unsigned ShaderLevelFromProfiles(const std::set<std::string>& profiles);

// From the GL shading language version text ("4.50", "1.20 NVIDIA ..."):
// GLSL 1.50 and later count as 400, 1.20 as 300, 1.10 as 230, 1.00 as 200,
// no GLSL as 0.
unsigned ShaderLevelFromGlslVersion(const std::string& version);

// The level forced by the environment variable TESSARINE_SHADER_LEVEL, so
// that tests can exercise the paths of weaker cards; -1 when not set.
int ForcedShaderLevel();

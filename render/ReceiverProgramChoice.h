// Which receiving programs draw a shadowed pass. The software rasteriser
// runs every path a shader holds, whether a uniform switches it off or not,
// so the receivers come compiled for what they will really meet: as many
// light blocks as the scene can hand one object, specular terms only for
// surfaces that have a highlight, and the shadow-map layout of the frame.
#pragma once

#include <string>

#include "ShadowTextureLayout.h"

// The engine gives a pass at most this many lights.
constexpr unsigned kReceiverMaxLights = 8;

struct ReceiverVertexKey {
    unsigned lights = kReceiverMaxLights;  // light blocks compiled in, 1..8
    bool oneShadowedLight = false;         // only the first light's share is kept apart
    bool specular = true;
};

struct ReceiverFragmentKey {
    bool textured = true;
    ReceiverVariant variant = ReceiverVariant::AnyLayout;
    bool specular = true;
};

// Light blocks for a scene with `visibleLights` lights switched on: never
// fewer than one (the program must compile) nor more than a pass gets.
unsigned ReceiverLightBlocks(unsigned visibleLights);

// A surface draws a highlight when its specular colour is not black and its
// shininess is positive (the receivers' rule; shininess 0 draws none).
bool SurfaceHasSpecular(float red, float green, float blue, float shininess);

std::string ReceiverVertexProgramName(const ReceiverVertexKey& key);
std::string ReceiverFragmentProgramName(const ReceiverFragmentKey& key);

// The preprocessor definitions each program is compiled with ("A=1,B=2").
std::string ReceiverVertexDefines(const ReceiverVertexKey& key);
std::string ReceiverFragmentDefines(const ReceiverFragmentKey& key);

// True when `name` is one of the receiving programs.
bool IsReceiverProgramName(const std::string& name);

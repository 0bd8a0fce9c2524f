// The few values read from the GL context beside the engine. Call only while
// the render window's context is current (after it was created).
#pragma once

#include <string>

// GL_MAX_TEXTURE_SIZE: bounds captured image sizes.
int MaximumTextureWidth();

// GL_SHADING_LANGUAGE_VERSION, empty without GLSL.
std::string ShadingLanguageVersion();

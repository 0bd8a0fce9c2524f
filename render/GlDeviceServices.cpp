/*
 * Reads two values from the current GL context, falling back to 1024 or an empty string when the
 * driver reports nothing.
 */
#include "GlDeviceServices.h"

#include <GL/gl.h>

#ifndef GL_SHADING_LANGUAGE_VERSION
#define GL_SHADING_LANGUAGE_VERSION 0x8B8C
#endif

int MaximumTextureWidth() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 1024;
}

std::string ShadingLanguageVersion() {
    const GLubyte* text = glGetString(GL_SHADING_LANGUAGE_VERSION);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

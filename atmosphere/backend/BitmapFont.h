#pragma once

#include <GL/gl.h>

namespace WelkinGl {

// The printable ASCII glyphs (32 … 126) of the X server's "fixed" font as GL
// display lists on the current GLX context, the list for character c at
// base + c - 32. Returns 0 when there is no GLX context or no such font
// (an EGL context, a server without core fonts).
GLuint CreateFixedFontLists();

constexpr int kFirstGlyph = 32;
constexpr int kGlyphCount = 95;

}  // namespace WelkinGl

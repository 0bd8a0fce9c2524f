// Kept apart from the rest of the module: Xlib's macros clash with ordinary names.
#include "atmosphere/backend/BitmapFont.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace WelkinGl {

GLuint CreateFixedFontLists() {
    Display* display = glXGetCurrentDisplay();
    if (!display || !glXGetCurrentContext()) return 0;
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (!font) return 0;
    const GLuint base = glGenLists(kGlyphCount);
    if (base) {
        // The space has no pixels, and Mesa reports an empty bitmap as out of
        // memory: it is one clear pixel and the advance, made here instead.
        char space = ' ';
        const GLubyte clear = 0;
        glNewList(base, GL_COMPILE);
        glBitmap(1, 1, 0.0f, 0.0f, static_cast<GLfloat>(XTextWidth(font, &space, 1)), 0.0f, &clear);
        glEndList();
        glXUseXFont(font->fid, kFirstGlyph + 1, kGlyphCount - 1, static_cast<int>(base) + 1);
    }
    XFreeFont(display, font);
    return base;
}

}  // namespace WelkinGl

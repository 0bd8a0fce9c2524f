/*
 * Opens the default X display and picks the first GLX configuration with 8-bit RGB and double
 * buffering. It creates a context on a 16x16 window that is never mapped. Drawing goes to a
 * framebuffer object of the requested size, built from a colour renderbuffer and a depth-stencil
 * renderbuffer. The destructor releases these in reverse order and checks every handle first, so
 * it also works after a Create that failed halfway.
 */
#include "OffscreenGlContext.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

OffscreenGlContext::~OffscreenGlContext() {
    Display* d = static_cast<Display*>(display);
    if (!d) return;
    // GL objects can only be deleted while their context is current, so they are skipped when it
    // cannot be made current.
    if (context && MakeCurrent()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
    // Detaches the context from the thread before destroying it.
    glXMakeContextCurrent(d, None, None, nullptr);
    if (context) glXDestroyContext(d, static_cast<GLXContext>(context));
    if (window) XDestroyWindow(d, window);
    if (colormap) XFreeColormap(d, colormap);
    XCloseDisplay(d);
}

bool OffscreenGlContext::Create(int width, int height, std::string& error) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        error = "no X display (set DISPLAY, e.g. to an Xvfb server)";
        return false;
    }
    display = d;
    // Key-value pairs ended by None.
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                              GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DOUBLEBUFFER, True, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(d, DefaultScreen(d), attributes, &count);
    if (!configs || count == 0) {
        if (configs) XFree(configs);
        error = "no GLX configuration";
        return false;
    }
    XVisualInfo* visual = glXGetVisualFromFBConfig(d, configs[0]);
    if (!visual) {
        XFree(configs);
        error = "no visual for the GLX configuration";
        return false;
    }
    const Window root = RootWindow(d, visual->screen);
    colormap = XCreateColormap(d, root, visual->visual, AllocNone);
    XSetWindowAttributes set{};
    set.colormap = colormap;
    // The window only carries the context, so 16x16 is enough; the framebuffer object below sets
    // the real drawing size.
    window = XCreateWindow(d, root, 0, 0, 16, 16, 0, visual->depth, InputOutput, visual->visual, CWColormap, &set);
    XFree(visual);
    context = glXCreateNewContext(d, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    // The handles made so far stay in the members, so the destructor still frees them after this
    // early return.
    if (!window || !context || !MakeCurrent()) {
        error = "cannot create or bind the GL context";
        return false;
    }
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // One combined depth-stencil buffer, attached at the depth-stencil point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the off-screen framebuffer is incomplete";
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

// False when Create never opened a display, and then nothing is bound.
bool OffscreenGlContext::MakeCurrent() {
    Display* d = static_cast<Display*>(display);
    return d && glXMakeContextCurrent(d, window, window, static_cast<GLXContext>(context));
}

#pragma once

#include <string>

// A GL context for off-screen drawing on the X display (an Xvfb one will do):
// the context lives on a small unmapped window and draws into a framebuffer
// object of the requested size with colour, depth and stencil. (Software GL
// cannot present pbuffers on Xvfb, so the framebuffer object is the target.)
class OffscreenGlContext {
public:
    OffscreenGlContext() = default;
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    // False with the reason when there is no display or no suitable configuration;
    // on success the context is current and the framebuffer bound.
    bool Create(int width, int height, std::string& error);
    bool MakeCurrent();

private:
    void* display = nullptr;
    unsigned long colormap = 0;
    unsigned long window = 0;
    void* context = nullptr;
    unsigned framebuffer = 0, color = 0, depth = 0;
};

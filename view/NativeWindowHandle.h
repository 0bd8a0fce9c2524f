// The X11 window id of a toolkit window, for embedding the engine's render
// window in it. Kept in its own file: Xlib's macros clash with engine headers.
#pragma once

#include <string>

class wxWindow;

// Realises the window if needed; "" when it has no X11 window.
std::string NativeWindowHandle(wxWindow* window);

// Gives the X window `window` the size width × height on the connection
// `xDisplay` (an Xlib Display*, untyped to keep Xlib out of the caller) and
// waits until the server has done it.
void ResizeNativeWindow(void* xDisplay, unsigned long window, int width, int height);

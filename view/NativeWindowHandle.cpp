#include "NativeWindowHandle.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

std::string NativeWindowHandle(wxWindow* window) {
    GtkWidget* widget = window->GetHandle();
    if (!widget) return std::string();
    if (!gtk_widget_get_realized(widget)) gtk_widget_realize(widget);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return std::string();
    // The widget's own native window, so the render window covers only the view.
    gdk_window_ensure_native(gdkWindow);
    // The engine talks to the X server over its own connection: the window
    // must exist on the server before the engine looks it up.
    gdk_display_sync(gdk_window_get_display(gdkWindow));
    return std::to_string(static_cast<unsigned long>(gdk_x11_window_get_xid(gdkWindow)));
}

void ResizeNativeWindow(void* xDisplay, unsigned long window, int width, int height) {
    if (!xDisplay || !window || width <= 0 || height <= 0) return;
    auto* display = static_cast<Display*>(xDisplay);
    XResizeWindow(display, static_cast<Window>(window), static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

#include "FrameDecorations.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/toplevel.h>

wxSize WindowManagerDecorations(wxTopLevelWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget)) return wxSize(0, 0);
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    const wxSize outer = window->GetSize();
    return wxSize(std::max(outer.x - width, 0), std::max(outer.y - height, 0));
}

wxRect UndecoratedRect(wxTopLevelWindow* window, const wxRect& outerRect) {
    const wxSize decorations = WindowManagerDecorations(window);
    return wxRect(outerRect.x, outerRect.y, outerRect.width - decorations.x, outerRect.height - decorations.y);
}

wxRect DecoratedRect(wxTopLevelWindow* window, const wxRect& rect) {
    const wxSize decorations = WindowManagerDecorations(window);
    return wxRect(rect.x, rect.y, rect.width + decorations.x, rect.height + decorations.y);
}

#include "FrameDecorations.h"

#include <wx/toplevel.h>

namespace {

// The toolkit keeps the decorations the window manager reported as a
// protected member; its own size arithmetic (outer size = window size +
// decorations) uses it, so the same value gives sizes consistent with what
// the toolkit reports, also while a resize is still on its way.
struct DecorationsAccess : wxTopLevelWindow {
    static wxSize Of(const wxTopLevelWindow& window) {
        const auto& decorations = window.*(&DecorationsAccess::m_decorSize);
        return wxSize(decorations.left + decorations.right, decorations.top + decorations.bottom);
    }
};

}  // namespace

wxSize WindowManagerDecorations(wxTopLevelWindow* window) {
    return window ? DecorationsAccess::Of(*window) : wxSize(0, 0);
}

wxRect UndecoratedRect(wxTopLevelWindow* window, const wxRect& outerRect) {
    const wxSize decorations = WindowManagerDecorations(window);
    return wxRect(outerRect.x, outerRect.y, outerRect.width - decorations.x, outerRect.height - decorations.y);
}

wxRect DecoratedRect(wxTopLevelWindow* window, const wxRect& rect) {
    const wxSize decorations = WindowManagerDecorations(window);
    return wxRect(rect.x, rect.y, rect.width + decorations.x, rect.height + decorations.y);
}

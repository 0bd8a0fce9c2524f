// Routes every scroll event of a slider (line, page, thumb drag and release,
// top, bottom, changed) to one handler, the way a slider "moves" for the user.
#pragma once

#include <wx/event.h>
#include <wx/slider.h>

template <typename Class, typename Handler>
void BindScrollEvents(wxSlider* slider, void (Class::*method)(wxScrollEvent&), Handler* handler) {
    static const wxEventTypeTag<wxScrollEvent> kTypes[] = {
        wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
        wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED,
    };
    for (const auto& type : kTypes)
        slider->Bind(type, method, handler);
}

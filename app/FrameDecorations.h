// The frame's placement as the program stores it: the outer position and the
// size without the window manager's decorations (title bar, borders). The
// toolkit reports the size with the decorations once the window manager has
// told it about them, but sizes a window that is not shown yet without them;
// storing the undecorated size and giving the decorations back when the
// frame is placed keeps the rectangle the same over any number of restarts,
// with or without a window manager.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Width and height the window manager adds around the window (0, 0 when
// there is none or it has not reported them yet).
wxSize WindowManagerDecorations(wxTopLevelWindow* window);

// The stored form of `outerRect`: same position, decorations taken off the size.
wxRect UndecoratedRect(wxTopLevelWindow* window, const wxRect& outerRect);

// The rectangle to give the toolkit for a stored `rect`: decorations added back.
wxRect DecoratedRect(wxTopLevelWindow* window, const wxRect& rect);

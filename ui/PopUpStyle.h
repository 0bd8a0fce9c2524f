// Window style of the small navigation pop-ups: no caption, no border, no
// task-bar entry, floating on the main frame.
#pragma once

#include <wx/frame.h>

constexpr long kPopUpStyle = wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxTAB_TRAVERSAL;

#pragma once

// The frame's own entries in the preferences: read when the frame is made,
// written when it closes.

#include <wx/gdicmn.h>
#include <wx/string.h>

namespace frame_settings {

constexpr const char* kFramePlacementPrefix = "/MainFrame/";
inline const wxSize kFrameMinimumSize(320, 240);
inline const wxRect kFrameDefaultRect(0, 0, 640, 480);
constexpr const char* kFsaaKey = "/RenderingSettings/FSAA/";
constexpr const char* kTransitionKey = "/RenderingSettings/PresetSettings/ViewPresetTransition/";
constexpr const char* kTransitionTimeKey = "/RenderingSettings/PresetSettings/ViewPresetTransitionTime/";
constexpr const char* kMarginTimeKey = "/RenderingSettings/PresetSettings/KeyFramesPresetMarginTime/";

// These settings are named by paths that end in a separator (the value of
// the group itself). The configuration file has no unnamed values, and
// writing one fails, so the value is kept under the path's last part.
inline wxString StoreKey(const char* path) {
    wxString key(path);
    if (key.EndsWith("/")) key.RemoveLast();
    return key;
}

}  // namespace frame_settings

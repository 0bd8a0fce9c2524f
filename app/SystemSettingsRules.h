// The value rules of the preferences dialog, kept apart from the dialog so
// that they are tested without a display: how the anti-aliasing values of
// the render system are listed and which one is selected, and which preset
// times are accepted.
#pragma once

#include <string>
#include <vector>

#include "AntialiasingChoice.h"  // the entry selected for the stored preference

// What the dialog hands back on OK. A time of -1 means "not valid, keep the
// stored value".
struct SystemSettings {
    std::string antialiasing;  // the chosen entry's text: "Off" or a sample count
    bool viewPresetTransition = true;
    float viewPresetTransitionTime = -1;
    float keyFramesPresetMarginTime = -1;
    bool autoLightSwitching = true;
};

// The entry text for an anti-aliasing value: "Off" for "0", else the value.
std::string AntialiasingLabel(const std::string& value);

// The stored preference for an entry text: "0" for "Off", else the text.
std::string AntialiasingValue(const std::string& label);

// A preset time as the dialog shows it ("%.1f", decimal point).
std::string FormatPresetTime(float seconds);

// A preset time typed by the user: the number when it lies in [0.1, 120),
// -1 for anything else, text that is not a number included.
float ParsePresetTime(const std::string& text);

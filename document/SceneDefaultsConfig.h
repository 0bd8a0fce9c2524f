// The user's defaults for new documents in the application configuration:
// the last chosen observer location ("/RenderingSettings/") and the stored
// date/time overlay defaults ("/Settings/Defaults/DateTimeOverlay/DateTimeOverlay/").
// The configuration object is passed in (normally *wxConfigBase::Get()), so
// the document code does not reach for the global itself and tests can use
// a private file.
#pragma once

#include "SceneSettings.h"

class wxConfigBase;

extern const char* const kObserverLatitudeKey;    // "/RenderingSettings/ObserverLatitude"
extern const char* const kObserverLongitudeKey;   // "/RenderingSettings/ObserverLongitude"
extern const char* const kDateTimeOverlayDefaultsGroup;  // "/Settings/Defaults/DateTimeOverlay/DateTimeOverlay/"

// Missing keys take the built-in values (35.41, 139.41, the overlay's
// defaults); `today` is the local date.
ApplicationSceneDefaults ReadApplicationSceneDefaults(wxConfigBase& config);

// Stores the overlay settings as the defaults of later new documents.
void WriteDateTimeOverlayDefaults(wxConfigBase& config, const DateTimeOverlaySettings& settings);

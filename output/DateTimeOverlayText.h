// The text of the date/time overlay: up to three lines (date, time,
// observer location) from the scene's time and place, recomputed for every
// rendered frame so that it follows the running clock.
#pragma once

#include <string>

#include "DateTimeOverlaySettings.h"

// The lines the settings ask for. The date and the time share one line
// ("2010/06/21 14:30"); the location follows on its own line without a line
// break at the end ("35.7N -139.7W"). The clock is the status line's local
// clock at `longitude`; the 12-hour clock prefixes "AM" or "PM" and counts
// noon and midnight as 00. Nothing shown gives an empty text.
std::string ComposeDateTimeOverlayText(const DateTimeOverlaySettings& settings, double julianDay, double latitude,
                                       double longitude);

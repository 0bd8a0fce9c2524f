/*
 * Builds the overlay's text from the settings' three switches. The local clock at `longitude`
 * gives the date and time, which share one line ending in a line break. The location is appended
 * last.
 */
#include "DateTimeOverlayText.h"

#include "CNumberText.h"
#include "JulianDay.h"
#include "Translation.h"

std::string ComposeDateTimeOverlayText(const DateTimeOverlaySettings& settings, double julianDay, double latitude,
                                       double longitude) {
    // Half a second rounds the clock as the status line does.
    const LocalClockTime clock = ToLocalClockTime(julianDay, longitude);
    int hours = clock.hours;
    const char* prefix = "";
    // A false `timeFormat` selects the 12-hour clock: 14:30 gives "PM02:30", 12:05 gives "PM00:05"
    // and 09:00 gives "AM09:00".
    if (!settings.timeFormat) {
        prefix = hours > 11 ? "PM" : "AM";
        hours %= 12;
    }
    std::string text;
    if (settings.showDate && settings.showTime)
        text = FormatC("%d/%02d/%02d %s%02d:%02d\n", clock.year, clock.month, clock.day, prefix, hours,
                       clock.minutes);
    else if (settings.showDate)
        text = FormatC("%d/%02d/%02d\n", clock.year, clock.month, clock.day);
    else if (settings.showTime)
        text = FormatC("%s%02d:%02d\n", prefix, hours, clock.minutes);
    if (settings.showLocation) {
        const std::string format = TranslatedFormat("%.1f%s %.1f%s");
        text += FormatC(format.c_str(), latitude, latitude >= 0 ? "N" : "S", longitude, longitude >= 0 ? "E" : "W");
    }
    return text;
}

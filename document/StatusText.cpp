/*
 * Builds the seven status-line texts from a StatusValues, each through the message catalogue and
 * formatted in the "C" convention; the local time comes from converting the Julian day with the
 * longitude.
 */
#include "StatusText.h"

#include <cstdarg>

#include "CNumberText.h"
#include "JulianDay.h"
#include "LengthFormat.h"
#include "Translation.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Formats in the "C" convention, like the lengths the pop-ups accept. The
// key is checked against the arguments at compile time.
std::string Format(const char* key, ...) __attribute__((format(printf, 1, 2)));
// The translated format is used only when its conversions match the key's (TranslatedFormat), so
// the compile-time check on the key still holds for the text actually formatted.
std::string Format(const char* key, ...) {
    const std::string format = TranslatedFormat(key);
    va_list arguments;
    va_start(arguments, key);
    std::string text = VFormatC(format.c_str(), arguments);
    va_end(arguments);
    return text;
}
}  // namespace

std::string FormatSpeedLevel(int level) {
    return level >= 0 ? FormatC("x%d", level + 1) : FormatC("x1/%d", 1 - level);
}

std::array<std::string, 7> FormatStatusFields(const StatusValues& v) {
    std::array<std::string, 7> fields;
    fields[0] = Translate("Cam Height: ") + FormatLength(v.lengthUnit, v.lengthPrecision, v.eyeHeight);
    // Radians to degrees: the default 1.0471975803375244 gives "Cam FOV: 60.0deg".
    fields[1] = Format("Cam FOV: %.1fdeg", v.fieldOfView / kPi * 180.0);
    // Same factor as FormatSpeedLevel, but through translated keys: level -3 gives "x1/4" and
    // level 2 gives "x3".
    fields[2] = v.movementSpeed >= 0 ? Format("Cam Speed: x%d", v.movementSpeed + 1)
                                     : Format("Cam Speed: x1/%d", 1 - v.movementSpeed);
    const LocalClockTime clock = ToLocalClockTime(v.time, v.longitude);
    fields[3] = Format("Time: %d/%d %02d:%02d", clock.month, clock.day, clock.hours, clock.minutes);
    fields[4] = Format("Time Scale: x%.1f", static_cast<double>(v.timeScale));
    fields[5] = Format("Loc.: %.1f%s %.1f%s", static_cast<double>(v.latitude), v.latitude >= 0 ? "N" : "S",
                       static_cast<double>(v.longitude), v.longitude >= 0 ? "E" : "W");
    fields[6] = Format("FPS %.1f  TRIS %d  BAT %d", static_cast<double>(v.framesPerSecond), v.triangles, v.batches);
    return fields;
}

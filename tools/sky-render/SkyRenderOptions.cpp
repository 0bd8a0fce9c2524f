/*
 * Turns the sky renderer's command line into a SkyRenderOptions, one "--key value" pair at a time,
 * and maps a weather type name to how overcast its sky is and whether haze applies. Parse sends
 * each key to a parser in the anonymous namespace and then checks the value's range. A field keeps
 * its default until a key sets it, and a repeated key overwrites the earlier value. The first bad
 * pair stops parsing and leaves a message in error, but fields set by earlier pairs stay set.
 */
#include "SkyRenderOptions.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace {
// The whole text must be one finite double read in the classic locale, so "1.5" means the same
// under any user locale. Trailing characters, as in "1.5x" or "1.5 ", leave eof unset and are
// rejected. On failure, value is left untouched.
bool Number(const std::string& text, double& value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    if (!in || !in.eof() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool Integer(const std::string& text, int& value) {
    double v = 0.0;
    // Only whole numbers within ±1e9 pass, so the cast to int below stays in range: "640" and
    // "6.4e2" give 640, while "640.5" fails.
    if (!Number(text, v) || v != std::floor(v) || std::fabs(v) > 1e9) return false;
    value = static_cast<int>(v);
    return true;
}

// Reads "YYYY-MM-DD", for example "2006-08-22" gives year 2006, month 8 and day 22. The day is
// only checked against 1..31 and the year against 1582, and the options change only when every
// check passes.
bool Date(const std::string& text, SkyRenderOptions& o) {
    int y = 0, m = 0, d = 0;
    char a = 0, b = 0;
    std::istringstream in(text);
    in >> y >> a >> m >> b >> d;
    if (!in || a != '-' || b != '-' || m < 1 || m > 12 || d < 1 || d > 31 || y < 1582) return false;
    o.year = y, o.month = m, o.day = d;
    return true;
}

// Accepts "HH:MM" or "HH:MM:SS", where the seconds may have a fraction: "12:30:15.5" gives second
// 15.5. Without a seconds part, s stays 0, so "--time 12:30" also resets any earlier seconds to 0.
bool Time(const std::string& text, SkyRenderOptions& o) {
    int h = 0, m = 0;
    double s = 0.0;
    char a = 0;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> h >> a >> m;
    if (!in || a != ':') return false;
    // The optional seconds part is recognised only by a second ':' directly after the minutes.
    if (in.peek() == ':') {
        in.get();
        in >> s;
        if (!in) return false;
    }
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0.0 || s >= 60.0) return false;
    o.hour = h, o.minute = m, o.second = s;
    return true;
}
}  // namespace

std::string SkyRenderArguments::Usage() {
    return "usage: tessarine-sky [--date YYYY-MM-DD] [--time HH:MM[:SS]] [--zone HOURS]\n"
           "                    [--latitude DEG] [--longitude DEG] [--altitude M]\n"
           "                    [--weather ClearSky|Fine1|Fine2|Cloudy1|Cloudy2|Rain|Snow|Storm]\n"
           "                    [--overcast 0..1] [--turbidity T]\n"
           "                    [--azimuth DEG] [--pitch DEG] [--fov DEG] [--size WxH]\n"
           "                    [--program DIR] [--resources DIR] [--output FILE.png]\n";
}

// Any name not listed here returns a default WeatherLook with known false, and Parse reports that
// as an invalid value.
WeatherLook SkyRenderArguments::Weather(const std::string& type) {
    // Cirrus and fair-weather cumulus leave the sky blue; the stratus decks of the
    // cloudy types cover 60 and 85 per cent of it, the storm all of it.
    if (type == "ClearSky" || type == "Fine1" || type == "Fine2") return {true, 0.0, false};
    if (type == "Cloudy1") return {true, 0.6, false};
    if (type == "Cloudy2" || type == "Rain" || type == "Snow") return {true, 0.85, true};
    if (type == "Storm") return {true, 1.0, true};
    return {};
}

// Arguments are consumed in pairs, with the key at i and the value at i + 1. The missing-value
// check runs before the key is looked up, so a lone "--bogus" at the end reports "missing value
// after --bogus" rather than "unknown option".
bool SkyRenderArguments::Parse(const std::vector<std::string>& args, SkyRenderOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& key = args[i];
        if (i + 1 >= args.size()) {
            error = "missing value after " + key;
            return false;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (key == "--date") {
            ok = Date(value, o);
        } else if (key == "--time") {
            ok = Time(value, o);
        } else if (key == "--zone") {
            ok = Number(value, o.timeZone) && std::fabs(o.timeZone) <= 14.0;
        } else if (key == "--latitude") {
            ok = Number(value, o.latitude) && std::fabs(o.latitude) <= 90.0;
        } else if (key == "--longitude") {
            ok = Number(value, o.longitude) && std::fabs(o.longitude) <= 180.0;
        } else if (key == "--altitude") {
            ok = Number(value, o.altitude) && o.altitude > -1000.0 && o.altitude < 1e7;
        } else if (key == "--weather") {
            o.weather = value;
            ok = Weather(value).known;
        } else if (key == "--overcast") {
            ok = Number(value, o.overcast) && o.overcast >= 0.0 && o.overcast <= 1.0;
        } else if (key == "--turbidity") {
            ok = Number(value, o.turbidity) && o.turbidity >= 1.7 && o.turbidity <= 20.0;
        } else if (key == "--azimuth") {
            // Azimuth has no range check, so any finite heading such as -90 or 450 is accepted.
            ok = Number(value, o.azimuth);
        } else if (key == "--pitch") {
            ok = Number(value, o.pitch) && std::fabs(o.pitch) <= 90.0;
        } else if (key == "--fov") {
            ok = Number(value, o.fieldOfView) && o.fieldOfView > 0.0 && o.fieldOfView < 180.0;
        } else if (key == "--size") {
            // The text splits at its first 'x': "640x360" gives width 640 and height 360. Each
            // side must be a whole number from 1 to 16384.
            const std::size_t x = value.find('x');
            ok = x != std::string::npos && Integer(value.substr(0, x), o.width) &&
                 Integer(value.substr(x + 1), o.height) && o.width >= 1 && o.height >= 1 && o.width <= 16384 &&
                 o.height <= 16384;
        } else if (key == "--program") {
            // Folder values are not checked. An empty --program value leaves the field empty, and
            // main then fills in the default.
            o.programFolder = value;
        } else if (key == "--resources") {
            o.resourceFolder = value;
        } else if (key == "--output") {
            o.output = value;
            // An empty output name is the only rejected value here.
            ok = !value.empty();
        } else {
            error = "unknown option " + key;
            return false;
        }
        if (!ok) {
            error = "invalid value for " + key + ": " + value;
            return false;
        }
    }
    return true;
}

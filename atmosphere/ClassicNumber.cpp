/*
 * Reads numbers with the C locale's decimal point through the locale-taking strtod_l and
 * strtoll_l, so the host's locale never changes how engine files parse.
 */
#include "atmosphere/ClassicNumber.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace Welkin {

namespace {
// The "C" locale, made once; the readers below use it explicitly.
locale_t ClassicLocale() {
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
}  // namespace

double ClassicNumber::ToDouble(const std::string& text) { return strtod_l(text.c_str(), nullptr, ClassicLocale()); }

int ClassicNumber::ToInt(const std::string& text) {
    const long long v = strtoll_l(text.c_str(), nullptr, 10, ClassicLocale());
    // Out-of-range values clamp to the int limits instead of wrapping, e.g. "3000000000" gives
    // int's maximum.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool ClassicNumber::Parse(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = strtod_l(text.c_str(), &end, ClassicLocale());
    // Leading blanks are skipped, but anything after the number fails, trailing blanks included,
    // as do inf and nan.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace Welkin

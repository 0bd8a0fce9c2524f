/*
 * Counts the entries of WELKIN_BACKEND_EXPORTS: ExportCount counts every entry, and BoundCount
 * counts only those whose pointer Bind found, so the difference is the number of exports the
 * module lacks.
 */
#include "atmosphere/BackendApi.h"

namespace Welkin {

int BackendApi::BoundCount() const {
    int n = 0;
#define WELKIN_API_COUNT(ret, name, params, args) n += name##Ptr ? 1 : 0;
    WELKIN_BACKEND_EXPORTS(WELKIN_API_COUNT)
#undef WELKIN_API_COUNT
    return n;
}

int BackendApi::ExportCount() {
    int n = 0;
#define WELKIN_API_COUNT(ret, name, params, args) ++n;
    WELKIN_BACKEND_EXPORTS(WELKIN_API_COUNT)
#undef WELKIN_API_COUNT
    return n;
}

}  // namespace Welkin

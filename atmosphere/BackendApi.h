#pragma once

#include "atmosphere/BackendExports.h"

namespace Welkin {

// One pointer per export of the back-end module, bound by name. Each call goes
// through a wrapper: when the module lacks the export, the call does nothing and
// reports failure (0 or null), so the engine degrades instead of crashing.
class BackendApi {
public:
#define WELKIN_API_TYPE(ret, name, params, args) using name##Fn = ret(*) params;
    WELKIN_BACKEND_EXPORTS(WELKIN_API_TYPE)
#undef WELKIN_API_TYPE

    // Binds every export through lookup(name); lookup may return null.
    template <typename Lookup>
    void Bind(Lookup lookup) {
#define WELKIN_API_BIND(ret, name, params, args) name##Ptr = reinterpret_cast<name##Fn>(lookup(#name));
        WELKIN_BACKEND_EXPORTS(WELKIN_API_BIND)
#undef WELKIN_API_BIND
    }

#define WELKIN_API_CALL(ret, name, params, args) \
    ret name params const { return name##Ptr ? name##Ptr args : static_cast<ret>(0); }
    WELKIN_BACKEND_EXPORTS(WELKIN_API_CALL)
#undef WELKIN_API_CALL

#define WELKIN_API_HAS(ret, name, params, args) \
    bool Has##name() const { return name##Ptr != nullptr; }
    WELKIN_BACKEND_EXPORTS(WELKIN_API_HAS)
#undef WELKIN_API_HAS

    // Number of exports found, of ExportCount().
    int BoundCount() const;
    static int ExportCount();

private:
#define WELKIN_API_PTR(ret, name, params, args) name##Fn name##Ptr = nullptr;
    WELKIN_BACKEND_EXPORTS(WELKIN_API_PTR)
#undef WELKIN_API_PTR
};

}  // namespace Welkin

#pragma once

#include "atmosphere/BackendApi.h"

#include <map>
#include <memory>
#include <string>

namespace Welkin {

// The process-wide owner of the back-end modules: each library file is opened
// once, its exports bound once, and every library is closed when the process
// exits (never earlier, since contexts made by it may still be alive).
class Renderer {
public:
    enum Kind { kOpenGL = 0, kDirectX9 = 1, kDirectX10 = 2, kDirectX11 = 3 };

    static Renderer& Instance();

    // File name of a back-end kind ("" for an unknown kind).
    static std::string LibraryName(int kind);

    // Opens directory + LibraryName(kind) (once); null when the kind is unknown
    // or the library does not load.
    const BackendApi* Load(int kind, const std::string& directory = "./");
    const BackendApi* LoadFile(const std::string& path);
    // Address of any export of a loaded library (null when absent).
    void* Symbol(const BackendApi* api, const char* name) const;

    ~Renderer();

private:
    Renderer() = default;
    struct Module {
        void* handle = nullptr;
        BackendApi api;
    };
    std::map<std::string, std::unique_ptr<Module>> modules;
};

}  // namespace Welkin

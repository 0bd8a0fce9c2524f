#include "atmosphere/ModuleRenderBackend.h"

#include <dlfcn.h>

namespace Welkin {

std::string ModuleRenderBackend::LibraryName(int kind) {
    switch (kind) {
        case kOpenGL: return "libWelkinOpenGL.so";
        case kDirectX9: return "libWelkinDirectX9.so";
        case kDirectX10: return "libWelkinDirectX10.so";
        case kDirectX11: return "libWelkinDirectX11.so";
        default: return "";
    }
}

std::unique_ptr<ModuleRenderBackend> ModuleRenderBackend::Load(int kind, const std::string& directory) {
    const std::string name = LibraryName(kind);
    if (name.empty()) return nullptr;
    std::string dir = directory.empty() ? "./" : directory;
    if (dir.back() != '/') dir += '/';
    return LoadFile(dir + name);
}

std::unique_ptr<ModuleRenderBackend> ModuleRenderBackend::LoadFile(const std::string& path) {
    // An explicit path: the library comes from the program folder, never from
    // the loader's search path.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    return std::unique_ptr<ModuleRenderBackend>(new ModuleRenderBackend(handle));
}

ModuleRenderBackend::ModuleRenderBackend(void* h) : handle(h) {
    setEnvironment = reinterpret_cast<SetEnvironmentFn>(dlsym(handle, "SetEnvironment"));
    setContext = reinterpret_cast<SetContextFn>(dlsym(handle, "SetContext"));
    setModelview = reinterpret_cast<SetMatrixFn>(dlsym(handle, "SetModelviewMatrix"));
    setProjection = reinterpret_cast<SetMatrixFn>(dlsym(handle, "SetProjectionMatrix"));
}

ModuleRenderBackend::~ModuleRenderBackend() {
    if (handle) dlclose(handle);
}

void* ModuleRenderBackend::Symbol(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

void* ModuleRenderBackend::SetEnvironment(bool rightHanded, void* device, const std::string& resourcePath) {
    return setEnvironment ? setEnvironment(rightHanded ? 1 : 0, device, resourcePath.c_str()) : nullptr;
}

bool ModuleRenderBackend::SetContext(void* context) { return setContext && setContext(context) != 0; }

bool ModuleRenderBackend::SetModelviewMatrix(const double m[16]) { return setModelview && setModelview(m) != 0; }

bool ModuleRenderBackend::SetProjectionMatrix(const double m[16]) { return setProjection && setProjection(m) != 0; }

}  // namespace Welkin

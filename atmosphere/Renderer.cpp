#include "atmosphere/Renderer.h"

#include <dlfcn.h>

#include <filesystem>

namespace Welkin {

Renderer& Renderer::Instance() {
    static Renderer instance;
    return instance;
}

Renderer::~Renderer() {
    for (auto& entry : modules)
        if (entry.second->handle) dlclose(entry.second->handle);
}

std::string Renderer::LibraryName(int kind) {
    switch (kind) {
        case kOpenGL: return "libWelkinOpenGL.so";
        case kDirectX9: return "libWelkinDirectX9.so";
        case kDirectX10: return "libWelkinDirectX10.so";
        case kDirectX11: return "libWelkinDirectX11.so";
        default: return "";
    }
}

const BackendApi* Renderer::Load(int kind, const std::string& directory) {
    const std::string name = LibraryName(kind);
    if (name.empty()) return nullptr;
    std::string dir = directory.empty() ? "./" : directory;
    if (dir.back() != '/') dir += '/';
    return LoadFile(dir + name);
}

const BackendApi* Renderer::LoadFile(const std::string& file) {
    // One entry per file, however the path was spelt (relative paths follow the
    // working directory, so they are made absolute first).
    std::error_code ec;
    const std::string path = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (ec) return nullptr;
    const auto found = modules.find(path);
    if (found != modules.end()) return &found->second->api;
    // An explicit path: the library comes from the program folder, never from
    // the loader's search path.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto module = std::make_unique<Module>();
    module->handle = handle;
    module->api.Bind([handle](const char* name) { return dlsym(handle, name); });
    const BackendApi* api = &module->api;
    modules.emplace(path, std::move(module));
    return api;
}

void* Renderer::Symbol(const BackendApi* api, const char* name) const {
    for (const auto& entry : modules)
        if (&entry.second->api == api) return dlsym(entry.second->handle, name);
    return nullptr;
}

}  // namespace Welkin

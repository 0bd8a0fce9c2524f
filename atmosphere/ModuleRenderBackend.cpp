/*
 * Wraps a backend function table obtained from the Renderer singleton, loaded either by kind from
 * a directory or from a library path. A failed load gives a null pointer instead of an object.
 * Each method forwards to that table, turning bools into 1 or 0 and nonzero results into true.
 */
#include "atmosphere/ModuleRenderBackend.h"

#include "atmosphere/BackendApi.h"
#include "atmosphere/Renderer.h"

namespace Welkin {

std::string ModuleRenderBackend::LibraryName(int kind) { return Renderer::LibraryName(kind); }

std::unique_ptr<ModuleRenderBackend> ModuleRenderBackend::Load(int kind, const std::string& directory) {
    const BackendApi* api = Renderer::Instance().Load(kind, directory);
    if (!api) return nullptr;
    return std::unique_ptr<ModuleRenderBackend>(new ModuleRenderBackend(api));
}

std::unique_ptr<ModuleRenderBackend> ModuleRenderBackend::LoadFile(const std::string& path) {
    const BackendApi* api = Renderer::Instance().LoadFile(path);
    if (!api) return nullptr;
    return std::unique_ptr<ModuleRenderBackend>(new ModuleRenderBackend(api));
}

ModuleRenderBackend::ModuleRenderBackend(const BackendApi* a) : api(a) {}

// Symbol lookup also goes through Renderer, passing the table this object was loaded with.
void* ModuleRenderBackend::Symbol(const char* name) const { return Renderer::Instance().Symbol(api, name); }

void* ModuleRenderBackend::SetEnvironment(bool rightHanded, void* device, const std::string& resourcePath) {
    return api->SetEnvironment(rightHanded ? 1 : 0, device, resourcePath.c_str());
}

bool ModuleRenderBackend::SetContext(void* context) { return api->SetContext(context) != 0; }

bool ModuleRenderBackend::SetModelviewMatrix(const double m[16]) { return api->SetModelviewMatrix(m) != 0; }

bool ModuleRenderBackend::SetProjectionMatrix(const double m[16]) { return api->SetProjectionMatrix(m) != 0; }

void ModuleRenderBackend::ReleaseContext(void* context) { api->ReleaseContext(context); }

}  // namespace Welkin

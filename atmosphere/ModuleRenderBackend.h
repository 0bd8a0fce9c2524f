#pragma once

#include "atmosphere/RenderBackend.h"

#include <memory>
#include <string>

namespace Welkin {

class BackendApi;

// A back-end in a shared library, opened once per process by the Renderer and
// bound by export names. An export that is missing makes its call do nothing and
// report failure.
class ModuleRenderBackend : public RenderBackend {
public:
    enum Kind { kOpenGL = 0, kDirectX9 = 1, kDirectX10 = 2, kDirectX11 = 3 };

    // File name of a back-end kind ("" for an unknown kind).
    static std::string LibraryName(int kind);
    // Binds directory + LibraryName(kind); null when the kind is unknown or the
    // library does not load.
    static std::unique_ptr<ModuleRenderBackend> Load(int kind, const std::string& directory = "./");
    static std::unique_ptr<ModuleRenderBackend> LoadFile(const std::string& path);

    void* SetEnvironment(bool rightHanded, void* nativeDevice, const std::string& resourcePath) override;
    bool SetContext(void* context) override;
    bool SetModelviewMatrix(const double matrix[16]) override;
    bool SetProjectionMatrix(const double matrix[16]) override;
    void ReleaseContext(void* context) override;
    const BackendApi* Api() const override { return api; }

    // Address of any export, null when absent.
    void* Symbol(const char* name) const;

private:
    explicit ModuleRenderBackend(const BackendApi* api);
    const BackendApi* api;
};

}  // namespace Welkin

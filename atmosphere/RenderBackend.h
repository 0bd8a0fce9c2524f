#pragma once

#include <string>

namespace Welkin {

class BackendApi;

// The rendering back-end as the engine sees it: a context to make current and
// the view and projection to draw with (16 doubles each, already in the
// back-end's column order). The loadable module implements it
// (ModuleRenderBackend); a back-end that sits on the host's own render system
// can implement it directly.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Creates the drawing context; null on failure.
    virtual void* SetEnvironment(bool rightHanded, void* nativeDevice, const std::string& resourcePath) = 0;
    virtual bool SetContext(void* context) = 0;
    virtual bool SetModelviewMatrix(const double matrix[16]) = 0;
    virtual bool SetProjectionMatrix(const double matrix[16]) = 0;
    // Frees a context made by SetEnvironment.
    virtual void ReleaseContext(void* /*context*/) {}
    // The drawing calls, when this back-end can draw (null otherwise).
    virtual const BackendApi* Api() const { return nullptr; }
};

}  // namespace Welkin

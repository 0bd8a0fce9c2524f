// The demo package opened on a bare engine for the rendering benchmarks: the
// plug-ins, the rendering manager bound to the open document, a render window
// of the asked size, the program's shader and material folders and the white
// texel untextured shadow receivers sample. Runs under its own Xvfb when
// there is no display.
#pragma once

#include <memory>
#include <string>

#include <wx/init.h>

#include "IRenderingHost.h"
#include "QxData.h"
#include "TempDirectory.h"
#include "XvfbServer.h"

namespace Ogre {
class RenderWindow;
class Root;
}  // namespace Ogre

// The rendering manager's view of the open document, as the main frame gives it.
class BenchDocumentHost : public IRenderingHost {
public:
    QxData* document = nullptr;
    IQxView* CurrentView() override { return nullptr; }
    Ogre::SceneManager* CurrentSceneManager() override;
    Ogre::AxisAlignedBox SceneBounds() override;
    float HitDepth() override { return 0.08f; }
    std::vector<SceneLight>* CurrentLights() override;
    int* ShadowMode() override;
    bool SimpleRendering() override;
    SceneSettings* CurrentSettings() override;
    std::string AuthoredMaterialName(const std::string& materialName) override;
};

class DemoBenchScene {
public:
    DemoBenchScene();
    ~DemoBenchScene();

    // Opens `package` (the demo by default) with the engine log in `logFile`;
    // a message on the error output and false when it cannot.
    bool Open(const std::string& logFile, int width, int height, const std::string& package = std::string());

    QxData& document() { return *document_; }
    Ogre::RenderWindow* window() const { return window_; }
    Ogre::Root& root() { return *root_; }

private:
    XvfbServer xvfb_;
    std::unique_ptr<wxInitializer> toolkit_;
    std::unique_ptr<Ogre::Root> root_;
    BenchDocumentHost host_;
    Ogre::RenderWindow* window_ = nullptr;
    TempDirectory temp_;
    std::unique_ptr<QxData> document_;
};

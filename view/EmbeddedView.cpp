#include "EmbeddedView.h"

#include "AntialiasingChoice.h"
#include "AntialiasingProbe.h"

#include "ILightSelection.h"
#include "LightPick.h"

#include <Ogre.h>

#include <algorithm>
#include <ctime>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "CameraNavigation.h"
#include "IViewOwner.h"
#include "NativeWindowHandle.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "UpdateNavigation.h"
#include "ViewNavigationHost.h"
#include "BackgroundAdapter.h"
#include "EnvironmentUpdate.h"
#include "SkyAdapter.h"
#include "atmosphere/Atmosphere.h"

namespace {
constexpr const char* kMainViewport = "MainViewport";
constexpr float kMostDetailedLodBias = 1e10f;
constexpr int kNoReductionLevel = 4;

// The anti-aliasing value to ask for: the preference when the render system
// offers it, else the second-to-last value offered (the only one if just one).
std::string ChooseAntialiasing(Ogre::RenderSystem& renderSystem, const std::string& preference) {
    const Ogre::ConfigOptionMap& options = renderSystem.getConfigOptions();
    const auto fsaa = options.find("FSAA");
    if (fsaa == options.end() || fsaa->second.possibleValues.empty()) return preference;
    const Ogre::StringVector& values = fsaa->second.possibleValues;
    return values[static_cast<std::size_t>(AntialiasingSelection(values, preference))];
}
}  // namespace

EmbeddedView::EmbeddedView(wxWindow* parent, IViewOwner& owner, long style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "panel"),
      owner_(owner),
      // A new sky every time the program starts.
      weatherSeed_(static_cast<std::uint32_t>(std::time(nullptr))) {
    navigator_.window = this;
    // The engine paints every pixel; the toolkit must not clear it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_ERASE_BACKGROUND, &EmbeddedView::OnEraseBackground, this);
    Bind(wxEVT_KEY_DOWN, &EmbeddedView::OnKeyDown, this);
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &EmbeddedView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &EmbeddedView::OnLeftUp, this);
    Bind(wxEVT_MOTION, [](wxMouseEvent&) {});  // motion is polled each frame
    Bind(wxEVT_PAINT, &EmbeddedView::OnPaint, this);
    Bind(wxEVT_RIGHT_DOWN, &EmbeddedView::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &EmbeddedView::OnRightUp, this);
}

EmbeddedView::~EmbeddedView() {
    Unbind(wxEVT_ERASE_BACKGROUND, &EmbeddedView::OnEraseBackground, this);
    Unbind(wxEVT_KEY_DOWN, &EmbeddedView::OnKeyDown, this);
    Unbind(wxEVT_LEFT_DOWN, &EmbeddedView::OnLeftDown, this);
    Unbind(wxEVT_LEFT_UP, &EmbeddedView::OnLeftUp, this);
    Unbind(wxEVT_PAINT, &EmbeddedView::OnPaint, this);
    Unbind(wxEVT_RIGHT_DOWN, &EmbeddedView::OnRightDown, this);
    Unbind(wxEVT_RIGHT_UP, &EmbeddedView::OnRightUp, this);
    ReleaseRenderWindow();
}

bool EmbeddedView::SceneLoaded() const {
    QxData* document = owner_.LoadedDocument();
    return document && document->sceneManager();
}

void EmbeddedView::CreateRenderWindow() {
    RenderingMan& manager = GetRenderingMan();
    Ogre::RenderSystem* renderSystem = manager.renderSystem();
    if (!renderSystem || !manager.root()) return;

    Ogre::NameValuePairList parameters;
    // A child of the view's own X11 window: the engine draws into the panel.
    parameters["parentWindowHandle"] = NativeWindowHandle(this);
    parameters["vsync"] = "false";
    parameters["FSAA"] = ChooseAntialiasing(*renderSystem, owner_.AntialiasingPreference().ToStdString());
    const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
    if (options.count("Floating-point mode")) renderSystem->setConfigOption("Floating-point mode", "Consistent");

    int width = 0, height = 0;
    wxPanel::GetClientSize(&width, &height);
    Ogre::Root& root = *manager.root();
    navigator_.renderWindow =
        root.createRenderWindow("MainView", std::max(width, 1), std::max(height, 1), false, &parameters);
    if (parameters["FSAA"] != "0" && !RenderWindowShowsProbeColour(root, *navigator_.renderWindow)) {
        // Multisampling offered but not drawn: the scene would stay black.
        Ogre::LogManager::getSingleton().logMessage("Anti-aliasing " + parameters["FSAA"] +
                                                    " draws nothing here; the view renders without it");
        root.destroyRenderTarget(navigator_.renderWindow);
        parameters["FSAA"] = "0";
        navigator_.renderWindow =
            root.createRenderWindow("MainView", std::max(width, 1), std::max(height, 1), false, &parameters);
    }
    navigator_.renderWindow->setActive(true);
    navigator_.renderWindow->setAutoUpdated(false);
}

void EmbeddedView::SetUpScene() {
    QxData* document = owner_.LoadedDocument();
    if (!document || !document->sceneManager() || !navigator_.renderWindow) return;
    Ogre::SceneManager* scene = document->sceneManager();
    scene->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1));
    UpdateEnvironment();
    GetRenderingMan().CreateViewport(navigator_.renderWindow, kMainViewport, document->camera(),
                                     Ogre::ColourValue(0, 0, 0, 1));
    GetRenderingMan().SetUpShadows();
    // The scene's materials are written for the "fixed" scheme; a viewport that
    // no shadow mode has given a scheme yet draws with it (the sky hooks draw
    // only for the shadow scheme or "fixed").
    if (Ogre::Viewport* viewport = navigator_.renderWindow->getViewport(0))
        if (viewport->getMaterialScheme() == Ogre::MaterialManager::DEFAULT_SCHEME_NAME)
            viewport->setMaterialScheme("fixed");
    navigationHost_ = std::make_unique<ViewNavigationHost>(*document->camera(), navigator_.rayTrace, *document, *this, *this);
    UpdateSpeeds();
    EnsureAtmosphere();
    DetachRenderQueueListener();
    renderQueueListener_ = std::make_unique<QxRenderQueueListener>(*this, *document);
    scene->addRenderQueueListener(renderQueueListener_.get());
    // The engine reports only the queue groups that exist; the two sky groups
    // hold nothing of the scene, so they are made here for the sky hooks.
    scene->getRenderQueue()->getQueueGroup(Ogre::RENDER_QUEUE_SKIES_EARLY);
    scene->getRenderQueue()->getQueueGroup(Ogre::RENDER_QUEUE_SKIES_LATE);
    listenedScene_ = scene;
}

void EmbeddedView::DetachRenderQueueListener() {
    // The scene manager may already be gone with its document; it is asked
    // only while it is still the document's.
    QxData* document = owner_.LoadedDocument();
    if (listenedScene_ && document && document->sceneManager() == listenedScene_)
        listenedScene_->removeRenderQueueListener(renderQueueListener_.get());
    listenedScene_ = nullptr;
    renderQueueListener_.reset();
}

void EmbeddedView::ReleaseRenderWindow() {
    if (HasCapture()) ReleaseMouse();
    navigationHost_.reset();
    DetachRenderQueueListener();
    // The atmosphere's GL objects go while the window's context still exists.
    navigator_.atmosphere.reset();
    if (navigator_.renderWindow) {
        if (Ogre::Root* root = Ogre::Root::getSingletonPtr()) root->destroyRenderTarget(navigator_.renderWindow);
        navigator_.renderWindow = nullptr;
    }
    navigator_.state.Reset();
}

void EmbeddedView::RenderFrame() {
    QxData* document = owner_.LoadedDocument();
    if (!document || !navigationHost_) return;
    if (!owner_.IsOpening()) UpdateNavigation(*navigationHost_, navigator_.state);
    EnsureAtmosphere();
    if (owner_.IsRenderingPaused() || owner_.IsClosing()) return;

    Ogre::Camera* camera = document->camera();
    switch (navigator_.state.navigationState) {
        case kNavigationStopped: camera->setLodBias(kMostDetailedLodBias); break;
        case kNavigationMoving:
            camera->setLodBias(document->settings().reductionLevel == kNoReductionLevel ? kMostDetailedLodBias : 1.0f);
            break;
        default: break;
    }
    GetRenderingMan().RenderView(kMainViewport, false);
    owner_.OnFrameRendered();
    if (navigator_.state.navigationState == kNavigationStopped) navigator_.state.navigationState = kNavigationIdle;
}

void EmbeddedView::UpdateSpeeds() {
    QxData* document = owner_.LoadedDocument();
    if (!document) return;
    ::UpdateSpeeds(navigator_.state, document->settings().current.movementSpeed,
                   GetSceneConstants().movementSpeedRef);
}

Welkin::Atmosphere* EmbeddedView::WorkingAtmosphere() const {
    Welkin::Atmosphere* atmosphere = navigator_.atmosphere.get();
    return atmosphere && atmosphere->IsInitialized() ? atmosphere : nullptr;
}

void EmbeddedView::PushDateTime() {
    QxData* document = owner_.LoadedDocument();
    if (Welkin::Atmosphere* atmosphere = WorkingAtmosphere(); atmosphere && document)
        ApplySceneTime(*atmosphere, document->settings());
}

void EmbeddedView::PushLocation() {
    QxData* document = owner_.LoadedDocument();
    if (Welkin::Atmosphere* atmosphere = WorkingAtmosphere(); atmosphere && document)
        ApplySceneLocation(*atmosphere, document->settings());
}

void EmbeddedView::UpdateEnvironment() {
    QxData* document = owner_.LoadedDocument();
    if (!document || !document->sceneManager()) return;
    UpdateSceneEnvironment(*document, WorkingAtmosphere(), GetRenderingMan().shaderLevel);
}

// The scene's time runs at its time scale; the sky follows it at once so that
// the environment update of the same frame sees the new sun. While rendering
// is paused (dialogs, playback, capture) the time is not the clock's: a tour
// sets it frame by frame.
void EmbeddedView::AdvanceSceneClock(double elapsed) {
    QxData* document = owner_.LoadedDocument();
    if (!document || owner_.IsRenderingPaused() || owner_.IsOpening()) return;
    if (::AdvanceSceneClock(document->settings(), elapsed)) PushDateTime();
}

void EmbeddedView::ReleaseAtmosphere() { navigator_.atmosphere.reset(); }

void EmbeddedView::SetWeatherSeed(std::uint32_t seed) {
    weatherSeed_ = seed;
    if (navigator_.atmosphere) navigator_.atmosphere->SeedRandom(seed);
}

void EmbeddedView::ApplyBackground(bool rebuild) {
    QxData* document = owner_.LoadedDocument();
    if (!document) return;
    ::ApplyBackground(*document, WorkingAtmosphere(), rebuild, *cloudLayers_);
}

// The atmosphere draws through its back-end module on the render window's GL
// context; until the window exists there is nothing to draw on. A failed
// atmosphere stays attached so that it is not retried every frame; the sky
// hooks and the environment update treat it as absent (the light then follows
// the program's computed sun).
void EmbeddedView::EnsureAtmosphere() {
    if (navigator_.atmosphere || !navigator_.renderWindow) return;
    navigator_.atmosphere = std::make_unique<Welkin::Atmosphere>();
    navigator_.atmosphere->SeedRandom(weatherSeed_);
    const int code = navigator_.atmosphere->Initialize(0, "res/welkin", true, nullptr);
    if (code != 0) {
        if (Ogre::LogManager::getSingletonPtr())
            Ogre::LogManager::getSingleton().logMessage(
                "EmbeddedView, " + std::to_string(__LINE__) +
                ", EmbeddedView::EnsureAtmosphere() -> Welkin lib couldn't be initialized. error code : " +
                std::to_string(code));
        owner_.OnSkyStarted();
        return;
    }
    Welkin::Atmosphere::SetConfigOption("render-offscreen", "yes");
    navigator_.atmosphere->GetConditions().SetVisibility(100000);
    PushLocation();
    PushDateTime();
    owner_.OnSkyStarted();
}

void EmbeddedView::NotifyResized() {
    if (!navigator_.renderWindow) return;
    int width = 0, height = 0;
    wxPanel::GetClientSize(&width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    const unsigned oldWidth = navigator_.renderWindow->getWidth(), oldHeight = navigator_.renderWindow->getHeight();
    // The engine's window is a child X window of the panel, which X does not
    // size with its parent. It is sized here on the engine's own connection
    // and the server is waited for; then the engine takes the size for its
    // viewports (and so the camera's aspect). Asking the engine to read the
    // size back from the server instead (windowMovedOrResized) can read a
    // size from before the change and shrink the window back to it.
    void* xDisplay = nullptr;
    unsigned long xWindow = 0;
    navigator_.renderWindow->getCustomAttribute("XDISPLAY", &xDisplay);
    navigator_.renderWindow->getCustomAttribute("WINDOW", &xWindow);
    ResizeNativeWindow(xDisplay, xWindow, width, height);
    navigator_.renderWindow->resize(static_cast<unsigned>(width), static_cast<unsigned>(height));
    // A resized window holds no picture until the next frame. While the
    // rendering is paused (the program is not the active one, a dialog runs)
    // no frame comes, and the view would show garbage or a stale copy of
    // what lay there: the picture is drawn once more at the new size, without
    // moving the camera.
    const bool resized =
        navigator_.renderWindow->getWidth() != oldWidth || navigator_.renderWindow->getHeight() != oldHeight;
    if (resized && owner_.IsRenderingPaused() && !owner_.IsOpening() && !owner_.IsClosing() && SceneLoaded())
        GetRenderingMan().RenderView(kMainViewport, false);
}

void EmbeddedView::OnEraseBackground(wxEraseEvent&) {}

void EmbeddedView::OnPaint(wxPaintEvent& event) {
    wxPaintDC dc(this);
    if (!owner_.IsOpening() && navigator_.renderWindow && SceneLoaded()) RenderFrame();
    event.Skip();
}

void EmbeddedView::OnKeyDown(wxKeyEvent& event) {
    if (!SceneLoaded()) {
        event.Skip();
        return;
    }
    HandleKey(event);
}

void EmbeddedView::HandleKey(wxKeyEvent& event) {
    QxData* document = owner_.LoadedDocument();
    // Keys the view has no use for go on to the frame: its menus (Alt+letter,
    // F10), its accelerators and the toolkit's own keys.
    if (!document || !IsViewKey(event)) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE) {
        Jump(navigator_.state, document->settings().moveMode);
        return;
    }
    // Keys 1 to 9 play the first nine presets; a number past the list does nothing.
    int index = -1;
    if (key >= '1' && key <= '9') index = key - '1';
    if (key >= WXK_NUMPAD1 && key <= WXK_NUMPAD9) index = key - WXK_NUMPAD1;
    if (index >= 0 && index < static_cast<int>(document->presets().size())) owner_.PlayPreset(index);
}

// Space, the preset digits and the keys the navigation polls every frame.
// With Alt or Ctrl held a key belongs to the frame (the view uses neither).
bool EmbeddedView::IsViewKey(const wxKeyEvent& event) {
    if (event.AltDown() || event.ControlDown() || event.MetaDown()) return false;
    const int key = event.GetKeyCode();
    if ((key >= '1' && key <= '9') || (key >= WXK_NUMPAD1 && key <= WXK_NUMPAD9)) return true;
    switch (key) {
        case WXK_SPACE:
        case WXK_LEFT:
        case WXK_RIGHT:
        case WXK_UP:
        case WXK_DOWN:
        case WXK_PAGEUP:
        case WXK_PAGEDOWN:
        case WXK_SHIFT:
        case 'W':
        case 'A':
        case 'S':
        case 'D':
            return true;
        default:
            return false;
    }
}

void EmbeddedView::Anchor(const wxMouseEvent& event) {
    navigator_.state.anchorX = navigator_.state.lastMouseX = event.GetX();
    navigator_.state.anchorY = navigator_.state.lastMouseY = event.GetY();
}

void EmbeddedView::OnLeftDown(wxMouseEvent& event) {
    if (!SceneLoaded()) return;
    if (!HasCapture()) CaptureMouse();
    Anchor(event);
    SetFocus();
}

void EmbeddedView::OnLeftUp(wxMouseEvent& event) {
    QxData* document = owner_.LoadedDocument();
    if (!SceneLoaded()) return;
    if (event.RightIsDown()) {
        Anchor(event);
    } else {
        if (event.GetX() == navigator_.state.anchorX && event.GetY() == navigator_.state.anchorY)
            PickLightAtAnchor(event.ControlDown());
        // Releasing the left button stops a running time of day.
        document->settings().timeScale = 0;
    }
    if (HasCapture()) ReleaseMouse();
}

// Where the drag anchor lies in the viewport, as fractions of its width and height.
wxRealPoint EmbeddedView::AnchorInViewport() const {
    int width = 1, height = 1;
    wxPanel::GetClientSize(&width, &height);
    return {double(navigator_.state.anchorX) / std::max(width, 1), double(navigator_.state.anchorY) / std::max(height, 1)};
}

// A click without drag selects the light nearest to the ray through the
// clicked point; with Ctrl it toggles that light in the selection instead.
void EmbeddedView::PickLightAtAnchor(bool toggle) {
    QxData* document = owner_.LoadedDocument();
    ObjectSet* set = document ? document->CurrentSet() : nullptr;
    ILightSelection* selection = owner_.LightSelection();
    if (!set || !selection) return;
    const Ogre::Camera& camera = *document->camera();
    const wxRealPoint anchor = AnchorInViewport();
    const Ogre::Ray ray = camera.getCameraToViewportRay(float(anchor.x), float(anchor.y));
    std::vector<LightPickCandidate> candidates;
    for (std::size_t i = 0; i < set->lights.size(); ++i) {
        const SceneLight& light = set->lights[i];
        LightPickCandidate candidate;
        candidate.index = static_cast<int>(i);
        candidate.name = light.name;
        candidate.type = light.type;
        candidate.hasEngineLight = !light.engineLights.empty();
        if (candidate.hasEngineLight) candidate.position = ToVec3(light.engineLights.front()->getDerivedPosition());
        candidates.push_back(candidate);
    }
    // The pick cone follows the scene's stored field of view, not the one
    // the user has zoomed to.
    const int hit = PickLight(ToVec3(camera.getDerivedPosition()), ToVec3(ray.getDirection()), candidates,
                              document->settings().home.fieldOfView);
    if (!toggle) {
        selection->ClearLightSelection();
        if (hit >= 0) selection->SelectLight(hit);
    } else if (hit >= 0) {
        if (selection->IsLightSelected(hit))
            selection->DeselectLight(hit);
        else
            selection->SelectLight(hit);
    }
}

void EmbeddedView::OnRightDown(wxMouseEvent& event) {
    QxData* document = owner_.LoadedDocument();
    if (!SceneLoaded()) return;
    if (!HasCapture()) CaptureMouse();
    Anchor(event);
    SetFocus();
    if (event.ControlDown()) {
        ObjectSet* set = document->CurrentSet();
        const wxRealPoint anchor = AnchorInViewport();
        SetPivot(navigator_.state, PickPivotThroughViewport(navigator_.rayTrace, set ? &set->collision : nullptr,
                                                            *document->camera(), float(anchor.x), float(anchor.y)));
    }
}

void EmbeddedView::OnRightUp(wxMouseEvent& event) {
    if (!SceneLoaded()) return;
    if (event.LeftIsDown()) Anchor(event);
    if (HasCapture()) ReleaseMouse();
}

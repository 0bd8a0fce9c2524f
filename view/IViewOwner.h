// What the 3D view needs from the window that owns it (the main frame): its
// state flags, the open document, the anti-aliasing preference and the
// per-frame status update.
#pragma once

#include <wx/string.h>

class ILightSelection;
class QxData;

class IViewOwner {
public:
    virtual ~IViewOwner() = default;
    // The open document with a built scene, or null.
    virtual QxData* LoadedDocument() = 0;
    virtual bool IsOpening() const = 0;
    virtual bool IsRenderingPaused() const = 0;
    virtual bool IsClosing() const = 0;
    virtual wxString AntialiasingPreference() const = 0;
    virtual void OnFrameRendered() = 0;
    // The light panel's selection, which a click on a light changes; null
    // while the frame has no light panel.
    virtual ILightSelection* LightSelection() { return nullptr; }
    // Plays preset `index` of the document's list (the digit keys 1 to 9).
    virtual void PlayPreset(int /*index*/) {}
    // The view's sky has started (or failed to): the owner brings the
    // background panel and the background in line with it.
    virtual void OnSkyStarted() {}
};

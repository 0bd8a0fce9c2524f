// What the background panel needs from the main frame: the open document, the
// frame's opening state, the view's background adapter and the season switch.
#pragma once

class QxData;

class IBackgroundPanelHost {
public:
    virtual ~IBackgroundPanelHost() = default;
    // The open document with a scene manager, or null.
    virtual QxData* BackgroundDocument() = 0;
    virtual bool IsFrameOpening() const = 0;
    // The view puts the document's background into the engine and its sky
    // (a rebuild makes the sky's weather anew).
    virtual void ApplyViewBackground(bool rebuild) = 0;
    // Switches the scene to a season and stores it; rendering pauses meanwhile.
    virtual void ApplySeason(int season) = 0;
};

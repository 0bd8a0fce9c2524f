// What the light panel needs from the main frame: the open document with a
// built scene, and whether the frame is closing.
#pragma once

class QxData;

class ILightPanelHost {
public:
    virtual ~ILightPanelHost() = default;
    // The open document with a scene manager, or null.
    virtual QxData* LightPanelDocument() = 0;
    virtual bool IsFrameClosing() const = 0;
};

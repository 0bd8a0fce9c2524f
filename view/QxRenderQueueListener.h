// Draws the simulated sky around the scene: after the early sky queue the
// atmosphere begins its frame (sky, sun, moon and stars behind the scene),
// after the late one it ends it (clouds, precipitation and glare in front).
#pragma once

#include <OgreRenderQueueListener.h>

class IQxView;
class QxData;

class QxRenderQueueListener : public Ogre::RenderQueueListener {
public:
    QxRenderQueueListener(IQxView& view, QxData& document) : view_(view), document_(document) {}

    void renderQueueEnded(Ogre::uint8 queueGroupId, const Ogre::String& invocation, bool& repeatThisInvocation) override;

private:
    IQxView& view_;
    QxData& document_;
};

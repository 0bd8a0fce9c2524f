/*
 * Answers the navigation pop-ups through callbacks given at construction, fetching the document or
 * view afresh on every call instead of holding them. Each method copes with an empty callback or a
 * null result by returning null or zero, or by doing nothing.
 */
#include "DocumentPopUpHost.h"

#include <utility>

#include "IQxView.h"
#include "QxData.h"

DocumentPopUpHost::DocumentPopUpHost(std::function<QxData*()> document, std::function<IQxView*()> view,
                                     std::function<void()> refreshStatus, std::function<void()> applyBackground)
    : document_(std::move(document)),
      view_(std::move(view)),
      refreshStatus_(std::move(refreshStatus)),
      applyBackground_(std::move(applyBackground)) {}

SceneSettings* DocumentPopUpHost::PopUpSettings() {
    QxData* document = document_ ? document_() : nullptr;
    return document ? &document->settings() : nullptr;
}

double DocumentPopUpHost::PopUpSceneHeight() {
    QxData* document = document_ ? document_() : nullptr;
    if (!document) return 0;
    // Only a finite box gives a height, its Y extent: a box from y = -2 to y = 8 gives 10.
    const Ogre::AxisAlignedBox& bounds = document->sceneBounds();
    // An empty or unbounded box gives no usable height.
    if (!bounds.isFinite()) return 0;
    return bounds.getSize().y;
}

Ogre::Camera* DocumentPopUpHost::PopUpCamera() {
    QxData* document = document_ ? document_() : nullptr;
    return document ? document->camera() : nullptr;
}

void DocumentPopUpHost::PopUpSpeedLevelChanged() {
    if (IQxView* view = view_ ? view_() : nullptr) view->UpdateSpeeds();
}

void DocumentPopUpHost::PopUpTimeScaleChanged() {
    // Each time-scale change pushes the scene date and time to the view; the background is
    // re-applied only when the slider is released.
    if (IQxView* view = view_ ? view_() : nullptr) view->PushDateTime();
}

void DocumentPopUpHost::PopUpTimeScaleReleased() {
    if (applyBackground_) applyBackground_();
}

void DocumentPopUpHost::PopUpRefreshStatus() {
    if (refreshStatus_) refreshStatus_();
}

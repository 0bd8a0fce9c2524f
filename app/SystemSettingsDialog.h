// The preferences dialog ("System Settings"): anti-aliasing mode of the
// render system, preset transition switch and times, and the open
// document's automatic light switching (shown, not editable).
#pragma once

#include "SystemSettingsRules.h"
#include "_SystemSettingsDialog.h"

namespace Ogre {
class RenderSystem;
}

class SystemSettingsDialog : public _SystemSettingsDialog {
public:
    // `current` holds the stored values (anti-aliasing as stored: "0" for
    // off); `renderSystem` supplies the anti-aliasing values and may be
    // null; the light switching box shows the document's value only when a
    // document is open.
    SystemSettingsDialog(wxWindow* parent, Ogre::RenderSystem* renderSystem, const SystemSettings& current,
                         bool documentOpen);

    bool TransferDataToWindow() override;

    // The dialog's values; invalid times come back as -1.
    SystemSettings GetSettings() const;

private:
    Ogre::RenderSystem* renderSystem_;
    SystemSettings current_;
    bool documentOpen_;
};

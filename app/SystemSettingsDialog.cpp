/*
 * TransferDataToWindow fills the controls from the stored settings and from the render system's
 * FSAA option, and GetSettings reads them back, sending the times through ParsePresetTime.
 */
#include "SystemSettingsDialog.h"

#include <OgreRenderSystem.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

SystemSettingsDialog::SystemSettingsDialog(wxWindow* parent, Ogre::RenderSystem* renderSystem,
                                           const SystemSettings& current, bool documentOpen)
    : _SystemSettingsDialog(parent), renderSystem_(renderSystem), current_(current), documentOpen_(documentOpen) {}

bool SystemSettingsDialog::TransferDataToWindow() {
    antialiasChoice->Clear();
    const Ogre::ConfigOptionMap* options = renderSystem_ ? &renderSystem_->getConfigOptions() : nullptr;
    // A default iterator stands in when there are no options; the condition below tests options
    // first, so it is never compared.
    const auto fsaa = options ? options->find("FSAA") : Ogre::ConfigOptionMap::const_iterator();
    // Without a render system, an FSAA option or any listed values, the choice holds the single
    // label for "0", which is "Off".
    if (!options || fsaa == options->end() || fsaa->second.possibleValues.empty()) {
        antialiasChoice->Append(wxString::FromUTF8(AntialiasingLabel("0")));
        antialiasChoice->SetSelection(0);
    } else {
        const Ogre::StringVector& values = fsaa->second.possibleValues;
        for (const std::string& value : values) antialiasChoice->Append(wxString::FromUTF8(AntialiasingLabel(value)));
        // current_.antialiasing holds the stored value, such as "0", while the entries show
        // labels.
        antialiasChoice->SetSelection(AntialiasingSelection(values, current_.antialiasing));
    }

    viewPresetTransitionCheck->SetValue(current_.viewPresetTransition);
    viewPresetTransitionTimeText->SetValue(wxString::FromUTF8(FormatPresetTime(current_.viewPresetTransitionTime)));
    keyFramesPresetMarginTimeText->SetValue(wxString::FromUTF8(FormatPresetTime(current_.keyFramesPresetMarginTime)));

    okButton->SetDefault();
    // The switching follows the scene's own setting; the dialog only shows it.
    autoLightSwitchingCheck->Disable();
    // Without a document the check box keeps the state the form gave it.
    if (documentOpen_) autoLightSwitchingCheck->SetValue(current_.autoLightSwitching);
    return true;
}

SystemSettings SystemSettingsDialog::GetSettings() const {
    SystemSettings settings;
    // This is the shown label, so "Off" rather than "0"; AntialiasingValue maps it back to the
    // stored form.
    settings.antialiasing = antialiasChoice->GetStringSelection().utf8_string();
    settings.viewPresetTransition = viewPresetTransitionCheck->GetValue();
    // Text that does not parse or lies outside 0.1 to 120 comes back as -1.
    settings.viewPresetTransitionTime = ParsePresetTime(viewPresetTransitionTimeText->GetValue().utf8_string());
    settings.keyFramesPresetMarginTime = ParsePresetTime(keyFramesPresetMarginTimeText->GetValue().utf8_string());
    settings.autoLightSwitching = autoLightSwitchingCheck->GetValue();
    return settings;
}

/*
 * TransferDataToWindow fills the format choice from the shared filter list and restores the size
 * choice and custom size from wxConfig. OK goes to OnOk, which ends the dialog only when
 * AcceptSettings has checked the values and written them back. GetCaptureSettings is the read
 * side. For "Window Size" it returns the view size passed to the constructor.
 */
#include "CaptureImageDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "CaptureSettingsRules.h"
#include "MessageBox.h"
#include "Translation.h"

namespace {
// The stored Size is 0 for window size and 1 for custom size; Format holds the choice index.
constexpr const char* kSizeKey = "/CaptureImageDialog/Size";
constexpr const char* kWidthKey = "/CaptureImageDialog/Width";
constexpr const char* kHeightKey = "/CaptureImageDialog/Height";
constexpr const char* kFormatKey = "/CaptureImageDialog/Format";
constexpr long kDefaultWidth = 640;
constexpr long kDefaultHeight = 480;
}  // namespace

CaptureImageDialog::CaptureImageDialog(wxWindow* parent, const wxSize& windowSize, int maxCaptureSize)
    : _CaptureImageDialog(parent), windowSize_(windowSize), maxCaptureSize_(maxCaptureSize) {}

bool CaptureImageDialog::TransferDataToWindow() {
    wxConfigBase* config = wxConfigBase::Get();
    formatChoice->Clear();
    for (int i = 0; i < ImageFilterCount(); ++i) formatChoice->Append(wxString::FromUTF8(FilterLabel(ImageFilter(i))));
    // A stored index outside the list, for example 7, falls back to entry 0.
    formatChoice->SetSelection(CaptureFormatSelection(config->ReadLong(kFormatKey, 0)));

    if (config->ReadLong(kSizeKey, 0) == 0)
        windowSizeRadio->SetValue(true);
    else
        customSizeRadio->SetValue(true);
    // ChangeValue is used instead of SetValue, so filling the texts fires no text-change events.
    widthText->ChangeValue(wxString::Format("%d", static_cast<int>(config->ReadLong(kWidthKey, kDefaultWidth))));
    heightText->ChangeValue(wxString::Format("%d", static_cast<int>(config->ReadLong(kHeightKey, kDefaultHeight))));
    okButton->SetDefault();
    return true;
}

bool CaptureImageDialog::GetCaptureSettings(wxString& filter, int& width, int& height) const {
    filter = wxString::FromUTF8(ImageFilter(formatChoice->GetSelection()));
    if (windowSizeRadio->GetValue()) {
        width = windowSize_.GetWidth();
        height = windowSize_.GetHeight();
        return true;
    }
    // This step checks only that the texts are integers, so "1" passes here; the range check
    // happens in AcceptSettings.
    return ParseCaptureSize(widthText->GetValue().utf8_string(), width) &&
           ParseCaptureSize(heightText->GetValue().utf8_string(), height);
}

bool CaptureImageDialog::AcceptSettings() {
    wxString filter;
    int width = 0, height = 0;
    if (!GetCaptureSettings(filter, width, height)) {
        ShowMessageBox(_("Invalid parameters."), "Message", wxOK | wxCENTRE, this);
        return false;
    }
    wxConfigBase* config = wxConfigBase::Get();
    // The window size path skips the range check entirely.
    if (windowSizeRadio->GetValue()) {
        // The custom size stays stored for the next time it is chosen.
        config->Write(kSizeKey, 0L);
    } else {
        // With maxCaptureSize_ 4096, a width of 5000 or 1 is refused here with the range message;
        // a text such as "abc" was already refused above as invalid.
        if (!IsCaptureSizeInRange(width, maxCaptureSize_) || !IsCaptureSizeInRange(height, maxCaptureSize_)) {
            // The catalogue is outside input: its format is used only when it
            // takes the one integer the key takes.
            ShowMessageBox(wxString::FromUTF8(TranslateFormat("Width and Height must be 2 - %d.", maxCaptureSize_)),
                           "Message", wxOK | wxCENTRE, this);
            return false;
        }
        config->Write(kWidthKey, static_cast<long>(width));
        config->Write(kHeightKey, static_cast<long>(height));
        config->Write(kSizeKey, 1L);
    }
    // The format is saved on both paths.
    config->Write(kFormatKey, static_cast<long>(formatChoice->GetSelection()));
    return true;
}

void CaptureImageDialog::OnOk(wxCommandEvent&) {
    if (AcceptSettings()) EndModal(wxID_OK);
}

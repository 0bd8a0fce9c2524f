// The image settings of the Capture command ("Image Settings"): window or
// custom size and the file format, remembered in the application
// configuration under "/CaptureImageDialog/".
#pragma once

#include <wx/gdicmn.h>

#include "_CaptureImageDialog.h"

class CaptureImageDialog : public _CaptureImageDialog {
public:
    // `windowSize` is the 3D view's client size, the image size for "Window
    // Size"; custom sizes are accepted from 2 to `maxCaptureSize`.
    CaptureImageDialog(wxWindow* parent, const wxSize& windowSize, int maxCaptureSize);

    // Shows the stored format, size choice and custom size.
    bool TransferDataToWindow() override;

    // The chosen filter-list entry and image size; false when a custom size
    // is not made of two numbers.
    bool GetCaptureSettings(wxString& filter, int& width, int& height) const;

    // What OK does before the dialog closes: checks the values (telling the
    // user what is wrong) and stores them. False keeps the dialog open.
    bool AcceptSettings();

protected:
    void OnOk(wxCommandEvent& event) override;

private:
    wxSize windowSize_;
    int maxCaptureSize_;
};

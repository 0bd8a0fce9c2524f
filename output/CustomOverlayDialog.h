// "Custom Overlay Settings": the switches of the scene's custom text and
// custom image are live (each only when there is a text, or an image file,
// to show); texts, files, corners and the font show the stored values.
#pragma once

#include <string>

#include "CustomOverlay.h"
#include "OverlayDialogRules.h"
#include "_CustomOverlayDialog.h"

class CustomOverlayDialog : public _CustomOverlayDialog {
public:
    CustomOverlayDialog(wxWindow* parent, const CustomOverlays& overlays);

    CustomOverlayForm GetForm() const;

    // Runs the dialog on the document's overlays. OK applies the switches;
    // a text that is shown is rendered again into its picture in
    // `overlaysFolder` (the workspace's "overlays"). True on OK. The caller
    // rebuilds the overlays either way.
    static bool Run(wxWindow* parent, CustomOverlays& overlays, const std::string& overlaysFolder);

private:
    CustomOverlayForm shown_;
};

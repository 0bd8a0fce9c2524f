/*
 * The constructor turns the document's overlays into a CustomOverlayForm kept as shown_, fills
 * every control from it, and disables everything except the two show switches. GetForm starts from
 * shown_, so fields without a control keep their stored values, and then reads the controls back.
 * Run applies the form. When ApplyCustomOverlayForm returns true, it draws the custom text picture
 * again into the overlays folder under its stored file name.
 */
#include "CustomOverlayDialog.h"

#include <cstdio>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "Diagnostics.h"
#include "OverlayFont.h"
#include "RenderTextImage.h"

CustomOverlayDialog::CustomOverlayDialog(wxWindow* parent, const CustomOverlays& overlays)
    : _CustomOverlayDialog(parent), shown_(CustomFormFromOverlays(overlays)) {
    showCustomTextCheck->SetValue(shown_.showText);
    customText->ChangeValue(wxString::FromUTF8(shown_.text));
    wxRadioButton* const textCorners[] = {textPositionLeftTopRadio, textPositionRightTopRadio,
                                          textPositionLeftBottomRadio, textPositionRightBottomRadio};
    // The array order (left-top, right-top, left-bottom, right-bottom) matches the 0 to 3 codes
    // that GetForm reads back, so the two must change together.
    textCorners[CornerChoiceOf(shown_.textCorner)]->SetValue(true);
    fontText->ChangeValue(wxString::FromUTF8(CustomFontDescription(shown_.fontFaceName, shown_.pointSize)));
    showCustomImageCheck->SetValue(shown_.showImage);
    imageFileText->ChangeValue(wxString::FromUTF8(shown_.imageFile));
    wxRadioButton* const imageCorners[] = {imagePositionLeftTopRadio, imagePositionRightTopRadio,
                                           imagePositionLeftBottomRadio, imagePositionRightBottomRadio};
    imageCorners[CornerChoiceOf(shown_.imageCorner)]->SetValue(true);

    // Only the switches are offered; a switch needs something to show.
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             customText, textPositionLeftTopRadio, textPositionRightTopRadio, textPositionLeftBottomRadio,
             textPositionRightBottomRadio, fontText, fontButton, imageFileText, imageFileButton,
             imagePositionLeftTopRadio, imagePositionRightTopRadio, imagePositionLeftBottomRadio,
             imagePositionRightBottomRadio})
        control->Disable();
    // An empty text leaves the text switch disabled, so the switch can only keep its stored state.
    showCustomTextCheck->Enable(!shown_.text.empty());
    showCustomImageCheck->Enable(!shown_.imageFile.empty());
}

CustomOverlayForm CustomOverlayDialog::GetForm() const {
    CustomOverlayForm form = shown_;
    form.showText = showCustomTextCheck->GetValue();
    form.text = customText->GetValue().utf8_string();
    // No corner selected reads as 0, left-top.
    form.textCorner = textPositionRightTopRadio->GetValue()      ? 1
                      : textPositionLeftBottomRadio->GetValue()  ? 2
                      : textPositionRightBottomRadio->GetValue() ? 3
                                                                 : 0;
    form.showImage = showCustomImageCheck->GetValue();
    form.imageFile = imageFileText->GetValue().utf8_string();
    form.imageCorner = imagePositionRightTopRadio->GetValue()      ? 1
                       : imagePositionLeftBottomRadio->GetValue()  ? 2
                       : imagePositionRightBottomRadio->GetValue() ? 3
                                                                   : 0;
    return form;
}

bool CustomOverlayDialog::Run(wxWindow* parent, CustomOverlays& overlays, const std::string& overlaysFolder) {
    CustomOverlayDialog dialog(parent, overlays);
    if (dialog.ShowModal() != wxID_OK) return false;
    // A false result from applying ends here with true: OK was pressed, but no picture is drawn
    // again.
    if (!ApplyCustomOverlayForm(overlays, dialog.GetForm())) return true;

    // The text is drawn again into its picture, under the name it has.
    CustomOverlay& text = overlays.at(kCustomTextName);
    // The name must be a plain file name before it is joined to the folder. Otherwise the error is
    // logged, the text is hidden, and nothing is written.
    if (!IsPlainFileName(text.imageFileName)) {
        LogError("CustomOverlayDialog", __LINE__, "CustomOverlayDialog::Run",
                 "Invalid picture name of the custom text: " + wxString::FromUTF8(text.imageFileName));
        text.visible = false;
        return true;
    }
    const std::string path = overlaysFolder + "/" + text.imageFileName;
    // The old picture is removed before rendering, and the result is ignored, so a missing file is
    // not an error.
    std::remove(path.c_str());
    TextImageFont font;
    // The font is copied field by field from the stored overlay, not from the dialog, whose font
    // controls are disabled.
    font.pointSize = text.pointSize;
    font.style = text.style;
    font.weight = text.weight;
    font.underlined = text.underlined;
    font.faceName = text.fontFaceName;
    if (!RenderTextImage(wxString::FromUTF8(text.text), font, text.colour, path))
        LogError("CustomOverlayDialog", __LINE__, "CustomOverlayDialog::Run",
                 "The custom text could not be written to " + wxString::FromUTF8(path));
    return true;
}

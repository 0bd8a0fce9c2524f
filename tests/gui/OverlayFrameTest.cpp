// The overlays in the real frame on the demo: the date/time text switched on
// through View › Overlay appears in its corner of the view and of a captured
// image; custom pictures stand in their corners, the custom text is rendered
// into its picture by the dialog, and a rendering rebuild brings them back.
#include <Ogre.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>

#include "CustomOverlayDialog.h"
#include "DialogTestHelpers.h"
#include "DateTimeOverlayDialog.h"
#include "IQxView.h"
#include "ImageCapture.h"
#include "ImageOverlayElement.h"
#include "JulianDay.h"
#include "MainFrame.h"
#include "OpenFrameTest.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "SceneDefaultsConfig.h"
#include "TextOverlay.h"
#include "Translation.h"
#include "WorkspaceFiles.h"
#include "WxToolkitEnvironment.h"

wxIMPLEMENT_APP_NO_MAIN(QxApp);

namespace {

constexpr const char* kMainViewport = "MainViewport";

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new WxToolkitEnvironment([] { return new QxApp; }, [] { return ProgramDirectory(); }, "overlay_frame_tests"));

// An RGB picture, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

Picture FromImage(const wxImage& image) {
    Picture p;
    p.width = image.GetWidth();
    p.height = image.GetHeight();
    p.rgb.assign(image.GetData(), image.GetData() + std::size_t(p.width) * p.height * 3);
    return p;
}

void Save(const Picture& p, const std::string& name) {
    wxImage image(p.width, p.height);
    std::copy(p.rgb.begin(), p.rgb.end(), image.GetData());
    image.SaveFile(wxString::FromUTF8(std::string(TESSARINE_BINARY_DIR) + "/" + name), wxBITMAP_TYPE_PNG);
}

// The pixels that differ between two pictures of the same scene.
struct Changes {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

Changes Compare(const Picture& a, const Picture& b) {
    Changes c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    return c;
}

// Answers the overlay dialogs as a user would; other boxes are left to the
// fixture's recorder (and fail the test).
class DialogAnswer : public wxModalDialogHook {
public:
    DialogAnswer() { Register(); }
    ~DialogAnswer() override { Unregister(); }
    std::function<int(wxDialog*)> answer;

protected:
    int Enter(wxDialog* dialog) override { return answer ? answer(dialog) : wxID_NONE; }
    void Exit(wxDialog*) override {}
};

wxCheckBox* CheckBoxLabelled(wxWindow* dialog, const wxString& label) {
    for (wxCheckBox* box : ChildrenOfType<wxCheckBox>(dialog))
        if (box->GetLabel() == label) return box;
    return nullptr;
}

class OverlayFrameTest : public OpenFrameTest {
protected:
    void SetUp() override {
        OpenFrameTest::SetUp();
        if (HasFatalFailure()) return;
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        Settings().timeScale = 0;
        // 21 June 2010, 14:30 on the scene's clock.
        Settings().time = CalendarToJulianDay(2010, 6, 21, 14.5, Settings().observerLongitude);
    }

    SceneSettings& Settings() { return frame_->document()->settings(); }

    void RunViewMenu(const wxString& label) {
        const int id = frame_->GetMenuBar()->FindMenuItem(_("View"), label);
        ASSERT_NE(id, wxNOT_FOUND) << label;
        wxCommandEvent command(wxEVT_MENU, id);
        frame_->ProcessWindowEvent(command);
    }

    // One frame of the view, top row first.
    static Picture RenderView() {
        GetRenderingMan().RenderView(kMainViewport, false);
        Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
        Picture p;
        p.width = int(target->getWidth());
        p.height = int(target->getHeight());
        p.rgb.resize(std::size_t(p.width) * p.height * 3);
        Ogre::PixelBox box(target->getWidth(), target->getHeight(), 1, Ogre::PF_BYTE_RGB, p.rgb.data());
        target->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_AUTO);
        return p;
    }

    Picture Capture(const std::string& name, int width, int height) {
        const std::string path = std::string(TESSARINE_BINARY_DIR) + "/" + name;
        ImageCapture capture(GetRenderingMan(), *frame_->document()->camera(), *frame_->view()->GetRenderWindow());
        capture.Save(path, width, height, 0);
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
        return FromImage(image);
    }

    std::string OverlaysFolder() const { return frame_->workspacePath() + "/overlays/"; }

    DialogAnswer dialogs_;
};

// The text appears only in the right top corner: its right edge 30 pixels
// from the right, its first line starting 30 pixels below the top.
void ExpectRightTopText(const Changes& c, int width, float characterHeight) {
    EXPECT_GT(c.count, 150) << "no text drawn";
    EXPECT_LE(c.right, width - 30);
    EXPECT_GE(c.right, width - 30 - 6);
    EXPECT_GT(c.left, width / 3) << "text outside its corner";
    EXPECT_GE(c.top, 30);
    EXPECT_LE(c.top, 30 + int(characterHeight / 2));
    EXPECT_LE(c.bottom, 30 + int(characterHeight) + 2) << "more than one line";
}

TEST_F(OverlayFrameTest, DateAndTimeSwitchedOnAppearInTheirCornerOfTheViewAndTheCapture) {
    // The demo shows date and time at the right top: switched off first.
    DateTimeOverlaySettings& overlay = Settings().dateTimeOverlay;
    ASSERT_EQ(overlay.position, 1);
    overlay.showDate = overlay.showTime = overlay.showLocation = false;
    overlay.needsRebuild = true;
    const Picture before = RenderView();
    const Picture capturedBefore = Capture("overlay_capture_before.png", 640, 360);
    // Nothing shown: the text element is there with an empty caption.
    TextOverlay* text = GetRenderingMan().dateTimeOverlay();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Ogre::OverlayManager::getSingleton().getOverlayElement("date_time")->getCaption(), "");

    bool enabledAsDescribed = false;
    dialogs_.answer = [&](wxDialog* dialog) -> int {
        auto* settings = dynamic_cast<DateTimeOverlayDialog*>(dialog);
        if (!settings) return wxID_NONE;
        enabledAsDescribed = true;
        for (wxRadioButton* radio : ChildrenOfType<wxRadioButton>(settings))
            enabledAsDescribed = enabledAsDescribed && !radio->IsEnabled();
        for (wxColourPickerCtrl* picker : ChildrenOfType<wxColourPickerCtrl>(settings))
            enabledAsDescribed = enabledAsDescribed && !picker->IsEnabled();
        wxCheckBox* date = CheckBoxLabelled(settings, _("Show Date"));
        wxCheckBox* time = CheckBoxLabelled(settings, _("Show Time"));
        if (!date || !time || !date->IsEnabled() || !time->IsEnabled()) return wxID_CANCEL;
        date->SetValue(true);
        time->SetValue(true);
        return wxID_OK;
    };
    RunViewMenu(_("Date/Time/Location..."));
    dialogs_.answer = nullptr;
    EXPECT_TRUE(enabledAsDescribed) << "only the switches may be enabled";
    ASSERT_TRUE(Settings().dateTimeOverlay.showDate);
    ASSERT_TRUE(Settings().dateTimeOverlay.showTime);
    EXPECT_FALSE(Settings().dateTimeOverlay.showLocation);

    const Picture after = RenderView();
    Save(before, "overlay_view_before.png");
    Save(after, "overlay_view_after.png");
    EXPECT_EQ(Ogre::OverlayManager::getSingleton().getOverlayElement("date_time")->getCaption(),
              "2010/06/21 14:30\n");
    const float characterHeight = float(overlay.pointSize) / 72.0f * 96.0f;
    {
        SCOPED_TRACE("view");
        ExpectRightTopText(Compare(before, after), after.width, characterHeight);
    }
    const Picture captured = Capture("overlay_capture_after.png", 640, 360);
    {
        SCOPED_TRACE("capture");
        ASSERT_EQ(captured.width, 640);
        ExpectRightTopText(Compare(capturedBefore, captured), captured.width, characterHeight);
    }

    // The caption follows the clock from one frame to the next.
    Settings().time += 1.0 / 24.0;
    RenderView();
    EXPECT_EQ(Ogre::OverlayManager::getSingleton().getOverlayElement("date_time")->getCaption(),
              "2010/06/21 15:30\n");
}

// The dialog's three fonts are drawn from the program's fonts folder, a
// system font by its file name; a font found nowhere gives way to the
// default one.
TEST_F(OverlayFrameTest, EachFontOfTheDialogDrawsTheText) {
    DateTimeOverlaySettings& overlay = Settings().dateTimeOverlay;
    overlay.showDate = overlay.showTime = overlay.showLocation = false;
    overlay.needsRebuild = true;
    const Picture blank = RenderView();
    overlay.showDate = overlay.showTime = true;
    const float characterHeight = float(overlay.pointSize) / 72.0f * 96.0f;
    const struct {
        const char* stored;
        const char* used;
    } fonts[] = {{"times.ttf", "times.ttf"},
                 {"mplus-1p-medium.ttf", "mplus-1p-medium.ttf"},
                 {"zel-ts.ttf", "zel-ts.ttf"},
                 // Only among the system's fonts (fonts-mplus), in a folder
                 // the program does not list beforehand.
                 {"Mplus2-Medium.otf", "Mplus2-Medium.otf"},
                 {"no-such-font.ttf", "mplus-1p-medium.ttf"}};
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.stored);
        overlay.fontFileName = font.stored;
        overlay.needsRebuild = true;
        const Picture shown = RenderView();
        ASSERT_NE(GetRenderingMan().dateTimeOverlay(), nullptr);
        EXPECT_EQ(GetRenderingMan().dateTimeOverlay()->fontFile(), font.used);
        ExpectRightTopText(Compare(blank, shown), shown.width, characterHeight);
    }
}

// A catalogue may put characters outside the font's first range into the
// text: the font is made again with them, so they are drawn too.
TEST_F(OverlayFrameTest, CharactersOfATranslatedTextAreAddedToTheFont) {
    struct Catalogue {
        Catalogue() {
            SetTranslateFunction([](const char* key) {
                return std::string(key) == "%.1f%s %.1f%s" ? std::string("%.1f\xC2\xB0%s %.1f\xC2\xB0%s")
                                                            : std::string(key);
            });
        }
        ~Catalogue() { SetTranslateFunction(nullptr); }
    } catalogue;
    DateTimeOverlaySettings& overlay = Settings().dateTimeOverlay;
    overlay.showDate = overlay.showTime = false;
    overlay.showLocation = true;
    overlay.needsRebuild = true;
    RenderView();
    const Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("date_time_font", "General");
    ASSERT_TRUE(font);
    EXPECT_NO_THROW(font->getGlyphInfo(0xB0)) << "the degree sign is not in the font";
    EXPECT_NO_THROW(font->getGlyphInfo('7')) << "the first range is gone";
    const std::string caption = Ogre::OverlayManager::getSingleton().getOverlayElement("date_time")->getCaption();
    EXPECT_NE(caption.find("\xC2\xB0"), std::string::npos) << caption;
}

// "Set as the defaults" stores what the dialog shows as the defaults of new
// scenes, says so, and applies it to the open scene like OK.
TEST_F(OverlayFrameTest, SetAsTheDefaultsStoresAndAppliesTheSettings) {
    DateTimeOverlaySettings& overlay = Settings().dateTimeOverlay;
    overlay.showDate = overlay.showTime = overlay.showLocation = false;
    overlay.needsRebuild = true;
    RenderView();
    std::vector<wxString> messages;
    bool pressed = false;
    dialogs_.answer = [&](wxDialog* dialog) -> int {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetCaption() + ": " + box->GetMessage());
            return wxID_OK;
        }
        auto* settings = dynamic_cast<DateTimeOverlayDialog*>(dialog);
        if (!settings) return wxID_NONE;
        wxCheckBox* location = CheckBoxLabelled(settings, _("Show Location"));
        if (!location) return wxID_CANCEL;
        location->SetValue(true);
        // The button is pressed from the dialog's own loop; should it not
        // close the dialog, the dialog is cancelled rather than left open.
        settings->CallAfter([settings, &pressed] {
            for (wxButton* button : ChildrenOfType<wxButton>(settings))
                if (button->GetLabel() == _("Set as the defaults")) {
                    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                    click.SetEventObject(button);
                    button->ProcessWindowEvent(click);
                    pressed = true;
                }
            if (settings->IsModal()) settings->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;  // shown for real
    };
    // The fixture's recorder would cancel the dialog before it runs.
    boxes_.Unregister();
    RunViewMenu(_("Date/Time/Location..."));
    boxes_.Register();
    dialogs_.answer = nullptr;
    EXPECT_TRUE(pressed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Tessarine: These settings will be used as the defaults.");
    EXPECT_TRUE(overlay.showLocation);
    EXPECT_FALSE(overlay.showDate);
    const DateTimeOverlaySettings defaults = ReadApplicationSceneDefaults(*wxConfigBase::Get()).dateTimeOverlay;
    EXPECT_TRUE(defaults.showLocation);
    EXPECT_FALSE(defaults.showDate);
    EXPECT_EQ(defaults.pointSize, overlay.pointSize);
    EXPECT_EQ(defaults.position, overlay.position);
    RenderView();
    const std::string caption = Ogre::OverlayManager::getSingleton().getOverlayElement("date_time")->getCaption();
    EXPECT_NE(caption.find('N'), std::string::npos) << caption;
    EXPECT_EQ(caption.find('\n'), std::string::npos) << caption;
}

TEST_F(OverlayFrameTest, CustomPicturesStandInTheirCornersAndComeBackAfterARebuild) {
    // A 200 x 100 red picture at the right bottom, and a text overlay that
    // is switched off.
    wxImage logo(200, 100);
    logo.SetRGB(wxRect(0, 0, 200, 100), 230, 20, 20);
    ASSERT_TRUE(logo.SaveFile(wxString::FromUTF8(OverlaysFolder() + "logo.png"), wxBITMAP_TYPE_PNG));
    CustomOverlay image;
    image.name = "CustomImage";
    image.isImage = true;
    image.imageFileName = "logo.png";
    image.position = 3;
    image.visible = true;
    CustomOverlay text;
    text.name = "CustomText";
    text.text = "Hello overlay";
    text.imageFileName = "text.png";
    text.position = 0;
    text.pointSize = 28;
    text.colour.r = 255;
    text.colour.g = 255;
    text.colour.b = 0;
    text.visible = false;
    Settings().customOverlays = {{image.name, image}, {text.name, text}};
    GetRenderingMan().RebuildCustomOverlays();
    ASSERT_EQ(GetRenderingMan().customOverlays().size(), 1u);
    EXPECT_TRUE(Ogre::OverlayManager::getSingleton().hasOverlayElement("##QX_##QXOverlayElement_0"));

    Picture shown = RenderView();
    Save(shown, "overlay_custom_image.png");
    const int w = shown.width, h = shown.height;
    const auto red = [&](int x, int y) {
        const unsigned char* p = shown.At(x, y);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    // Its top-left corner 230 pixels left of and 130 above the bottom right.
    EXPECT_TRUE(red(w - 230, h - 130));
    EXPECT_TRUE(red(w - 31, h - 31));
    EXPECT_TRUE(red(w - 130, h - 80));
    EXPECT_FALSE(red(w - 232, h - 80));
    EXPECT_FALSE(red(w - 29, h - 80));
    EXPECT_FALSE(red(w - 130, h - 132));
    EXPECT_FALSE(red(w - 130, h - 29));

    // The custom dialog: only the switches; the text is drawn into its picture.
    bool switchesOnly = false;
    dialogs_.answer = [&](wxDialog* dialog) -> int {
        auto* custom = dynamic_cast<CustomOverlayDialog*>(dialog);
        if (!custom) return wxID_NONE;
        switchesOnly = true;
        for (wxRadioButton* radio : ChildrenOfType<wxRadioButton>(custom))
            switchesOnly = switchesOnly && !radio->IsEnabled();
        wxCheckBox* showText = CheckBoxLabelled(custom, _("Show Custom Text"));
        wxCheckBox* showImage = CheckBoxLabelled(custom, _("Show Custom Image"));
        if (!showText || !showImage || !showText->IsEnabled() || !showImage->IsEnabled()) return wxID_CANCEL;
        switchesOnly = switchesOnly && showImage->GetValue() && !showText->GetValue();
        showText->SetValue(true);
        return wxID_OK;
    };
    RunViewMenu(_("Custom..."));
    dialogs_.answer = nullptr;
    EXPECT_TRUE(switchesOnly);
    EXPECT_TRUE(Settings().customOverlays.at("CustomText").visible);
    wxImage textPicture;
    ASSERT_TRUE(textPicture.LoadFile(wxString::FromUTF8(OverlaysFolder() + "text.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(textPicture.HasAlpha());
    // "CustomImage" sorts first.
    ASSERT_EQ(GetRenderingMan().customOverlays().size(), 2u);
    EXPECT_EQ(GetRenderingMan().customOverlays()[0]->imageFile(), "logo.png");
    EXPECT_EQ(GetRenderingMan().customOverlays()[1]->imageFile(), "text.png");
    EXPECT_TRUE(Ogre::OverlayManager::getSingleton().hasOverlayElement("##QX_##QXOverlayElement_1"));

    const Picture imageOnly = shown;
    shown = RenderView();
    Save(shown, "overlay_custom_text.png");
    const Changes textChanges = Compare(imageOnly, shown);
    // The picture's top-left corner is 30 pixels from the left and the top;
    // the letters start a few pixels inside it.
    EXPECT_GE(textChanges.left, 30);
    EXPECT_LE(textChanges.left, 30 + 8);
    EXPECT_GE(textChanges.top, 30);
    EXPECT_LE(textChanges.top, 30 + 12);
    EXPECT_LT(textChanges.right, 30 + textPicture.GetWidth());
    EXPECT_LT(textChanges.bottom, 30 + textPicture.GetHeight());
    // Yellow letters at the left top.
    int yellow = 0;
    for (int y = 30; y < 30 + textPicture.GetHeight(); ++y)
        for (int x = 30; x < 30 + textPicture.GetWidth(); ++x) {
            const unsigned char* p = shown.At(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] < 80) ++yellow;
        }
    EXPECT_GT(yellow, 40);

    // A rendering rebuild (High Quality Mode, a new anti-aliasing value)
    // makes everything anew from the document.
    frame_->RebuildRendering();
    ASSERT_TRUE(frame_->IsDocumentOpen());
    for (int i = 0; i < 50 && GetRenderingMan().FindViewport(kMainViewport)->getTarget()->getWidth() < 200; ++i) {
        frame_->SendSizeEvent();
        Pump();
    }
    frame_->renderingPaused = true;
    EXPECT_EQ(GetRenderingMan().customOverlays().size(), 2u);
    EXPECT_NE(GetRenderingMan().dateTimeOverlay(), nullptr);
    shown = RenderView();
    Save(shown, "overlay_custom_rebuilt.png");
    if (shown.width == w && shown.height == h) {
        EXPECT_TRUE(red(w - 130, h - 80));
        EXPECT_TRUE(red(w - 31, h - 31));
    }
}

// A picture the engine cannot read leaves that overlay out; the others stay.
TEST_F(OverlayFrameTest, AnUnreadablePictureIsLeftOut) {
    wxImage logo(40, 20);
    logo.SetRGB(wxRect(0, 0, 40, 20), 20, 20, 230);
    ASSERT_TRUE(logo.SaveFile(wxString::FromUTF8(OverlaysFolder() + "good.png"), wxBITMAP_TYPE_PNG));
    CustomOverlay broken;
    broken.name = "CustomImage";
    broken.isImage = true;
    broken.imageFileName = "../../missing.png";
    CustomOverlay good;
    good.name = "CustomText";
    good.imageFileName = "good.png";
    good.position = 0;
    Settings().customOverlays = {{broken.name, broken}, {good.name, good}};
    GetRenderingMan().RebuildCustomOverlays();
    ASSERT_EQ(GetRenderingMan().customOverlays().size(), 2u);
    EXPECT_EQ(GetRenderingMan().customOverlays()[0]->panel(), nullptr);
    EXPECT_NE(GetRenderingMan().customOverlays()[1]->panel(), nullptr);
    const Picture shown = RenderView();
    const unsigned char* p = shown.At(50, 40);
    EXPECT_GT(p[2], 200);
    EXPECT_LT(p[0], 60);
}

}  // namespace

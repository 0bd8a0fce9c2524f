/*
 * Sets up the in-process frame fixture. SetUp clears the stored configuration, drains any earlier
 * toolkit assertions, opens the package beside the program in a new MainFrame, and resizes until
 * the render target is at least 200 pixels wide. TearDown closes the frame and turns every toolkit
 * assertion and every recorded box into a failure.
 */
#include "OpenFrameTest.h"

#include <OgreRenderTarget.h>
#include <OgreViewport.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "MainFrame.h"
#include "RenderingMan.h"
#include "WorkspaceFiles.h"
#include "WxToolkitEnvironment.h"

namespace {
constexpr const char* kMainViewport = "MainViewport";
}

int ModalRecorder::Enter(wxDialog* dialog) {
    std::string text = dialog->GetTitle().utf8_string();
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) text += ": " + box->GetMessage().utf8_string();
    shown.push_back(text);
    // Answers each box with Cancel without showing it, so a test never blocks, and keeps its text
    // for TearDown to report.
    return wxID_CANCEL;
}

void OpenFrameTest::SetUp() {
    wxConfigBase::Get()->DeleteAll();
    // Discards the assertions left over from earlier tests, so TearDown reports only this test's.
    TakeToolkitAssertions();
    frame_ = new MainFrame;
    frame_->Show();
    Pump();
    frame_->OpenFile(wxString::FromUTF8(ProgramDirectory()) + "Viewer.zts");
    ASSERT_TRUE(frame_->IsDocumentOpen()) << "the package did not open";
    // The render window takes the view's size once the toolkit has laid the
    // frame out.
    Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
    // Makes up to 100 attempts, about 20 ms apart, each resending a size event and pumping.
    for (int i = 0; i < 100 && target->getWidth() < 200; ++i) {
        frame_->SendSizeEvent();
        Pump();
        usleep(20000);
    }
    ASSERT_GE(target->getWidth(), 200u);
    frame_->renderingPaused = true;
}

void OpenFrameTest::TearDown() {
    if (frame_) {
        frame_->Close(false);
        frame_ = nullptr;
        // Idle processing lets the toolkit finish deleting the closed frame before the next test.
        wxTheApp->ProcessIdle();
    }
    for (const std::string& message : TakeToolkitAssertions()) ADD_FAILURE() << "toolkit assertion: " << message;
    for (const std::string& box : boxes_.shown) ADD_FAILURE() << "unexpected box: " << box;
}

void OpenFrameTest::Pump() {
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
}

std::vector<int> OpenFrameTest::ViewBrightness(unsigned& width, unsigned& height) {
    Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
    width = target->getWidth();
    height = target->getHeight();
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGB, pixels.data());
    target->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_AUTO);
    std::vector<int> brightness(std::size_t(width) * height);
    for (std::size_t i = 0; i < brightness.size(); ++i)
        brightness[i] = pixels[i * 3] + pixels[i * 3 + 1] + pixels[i * 3 + 2];
    return brightness;
}

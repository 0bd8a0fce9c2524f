// A fixture for tests of the real main frame in the test process: a frame
// with the package beside the test program open, its render window at the
// view's size, rendering paused so that the test draws its own frames, and
// every modal box answered at once and recorded (an error during the open
// fails the test instead of waiting for a person).
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/modalhook.h>

class MainFrame;

class ModalRecorder : public wxModalDialogHook {
public:
    ModalRecorder() { Register(); }
    ~ModalRecorder() override { Unregister(); }
    // "Title: message" of every box shown.
    std::vector<std::string> shown;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

class OpenFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Closes the frame; toolkit assertions and boxes shown fail the test.
    void TearDown() override;

    static void Pump();
    // Brightness (0 to 765) of every pixel of the main viewport, row by row
    // from the top (the engine flips the window's rows when it copies them),
    // and its width and height.
    static std::vector<int> ViewBrightness(unsigned& width, unsigned& height);

    ModalRecorder boxes_;
    MainFrame* frame_ = nullptr;
};

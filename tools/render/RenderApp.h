// tessarine-render's application: the viewer's own frame, opened on the
// package under a preferences store of its own (the user's preferences are
// neither read nor written), runs the job once the frame is up and ends with
// the job's exit status. Every modal box the frame would show is answered
// at once and its message printed, so that nothing waits for a person.
#pragma once

#include "QxApp.h"
#include "RenderRequest.h"

#include <memory>

class wxModalDialogHook;

class RenderApp : public QxApp {
public:
    RenderApp(RenderRequest request, std::string programFolder);
    ~RenderApp() override;

    bool OnInit() override;
    int OnRun() override;

private:
    void RunJob();
    // --merge: the slices' manifests as one, and their contact sheet.
    int MergeManifests();

    RenderRequest request_;
    std::string programFolder_;
    std::unique_ptr<wxModalDialogHook> boxes_;
    int exitStatus_ = 1;
};

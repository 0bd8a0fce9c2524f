// Helpers for tests that drive the frame's dialogs in-process: a hook that
// answers every modal dialog without showing it, and a search for controls.
#pragma once

#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/window.h>

// The test's handler fills the dialog in and gives the button to press;
// dialogs nobody expected are cancelled and recorded.
class ModalAnswer : public wxModalDialogHook {
public:
    using Handler = std::function<int(wxDialog*)>;
    ModalAnswer() { Register(); }
    ~ModalAnswer() override { Unregister(); }

    Handler handler;
    std::vector<wxString> unexpected;

protected:
    int Enter(wxDialog* dialog) override {
        if (handler) return handler(dialog);
        unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Every window of type T below `parent`, depth first.
template <typename T>
std::vector<T*> ChildrenOfType(wxWindow* parent) {
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        for (T* deeper : ChildrenOfType<T>(child)) found.push_back(deeper);
    }
    return found;
}

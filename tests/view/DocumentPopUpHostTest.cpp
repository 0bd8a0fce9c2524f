// The pop-ups' host over the open document and the view, as the main frame
// wires it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentPopUpHost.h"
#include "IQxView.h"
#include "QxData.h"

namespace {

// A view that only records the calls the pop-ups cause.
class RecordingView : public IQxView {
public:
    std::vector<std::string> calls;
    bool IsSeparateWindow() const override { return false; }
    void CreateRenderWindow() override {}
    void SetUpScene() override {}
    void ReleaseRenderWindow() override {}
    void RenderFrame() override {}
    void RefreshView() override {}
    void HideView() override {}
    void ShowView() override {}
    void HandleKey(wxKeyEvent&) override {}
    Ogre::RenderWindow* GetRenderWindow() const override { return nullptr; }
    int GetNavigationState() const override { return 0; }
    void SetNavigationState(int) override {}
    void UpdateSpeeds() override { calls.push_back("UpdateSpeeds"); }
    float GetMoveSpeed() const override { return 0; }
    float GetTurnSpeed() const override { return 0; }
    Welkin::Atmosphere* GetAtmosphere() const override { return nullptr; }
    int GetViewTag() const override { return 0; }
    void PushDateTime() override { calls.push_back("PushDateTime"); }
    void PushLocation() override { calls.push_back("PushLocation"); }
    void UpdateEnvironment() override { calls.push_back("UpdateEnvironment"); }
    void ReleaseAtmosphere() override {}
    void EnsureAtmosphere() override {}
    wxWindow* GetWindow() override { return nullptr; }
    void GetClientSize(int&, int&) const override {}
    void SetClientSize(int, int) override {}
    void FocusView() override {}
    void NotifyResized() override {}
};

// The host reads the document and the view through the two getters when asked, not at
// construction, so changing open and shownView later changes what the same host reaches.
TEST(DocumentPopUpHost, ReachesTheOpenDocumentAndNothingWithoutOne) {
    QxData document(nullptr);
    QxData* open = nullptr;
    RecordingView view;
    IQxView* shownView = nullptr;
    int statusRefreshes = 0, backgrounds = 0;
    // The arguments are, in order, the document getter, the view getter, the status-refresh
    // reaction and the background reaction; here the last two only count their calls.
    DocumentPopUpHost host([&] { return open; }, [&] { return shownView; }, [&] { ++statusRefreshes; },
                           [&] { ++backgrounds; });

    // No document, no view: nothing to edit, and the reactions do not crash.
    EXPECT_EQ(host.PopUpSettings(), nullptr);
    EXPECT_EQ(host.PopUpCamera(), nullptr);
    // With no document there is no scene, so the scene height comes back as 0.
    EXPECT_EQ(host.PopUpSceneHeight(), 0);
    // These two reach for the view, which is still null, so they must do nothing; the final counts
    // of 1 show no reaction ran here either.
    host.PopUpSpeedLevelChanged();
    host.PopUpTimeScaleChanged();

    open = &document;
    shownView = &view;
    EXPECT_EQ(host.PopUpSettings(), &document.settings());
    EXPECT_EQ(host.PopUpCamera(), nullptr);  // no scene built
    EXPECT_EQ(host.PopUpSceneHeight(), 0);   // an empty scene has no height
    host.PopUpSpeedLevelChanged();
    host.PopUpTimeScaleChanged();
    host.PopUpTimeScaleReleased();
    host.PopUpRefreshStatus();
    // The speed level reaches the view as UpdateSpeeds and the time-scale change as PushDateTime;
    // release and status refresh go to the two reactions instead, not to the view.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"UpdateSpeeds", "PushDateTime"}));
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(statusRefreshes, 1);
}

TEST(DocumentPopUpHost, OptionalReactionsMayBeLeftOut) {
    QxData document(nullptr);
    // The third argument is an empty function, the fourth is not passed and the view getter yields
    // null; releasing the time scale and refreshing the status must then do nothing rather than
    // call an empty function.
    DocumentPopUpHost host([&] { return &document; }, [] { return static_cast<IQxView*>(nullptr); }, {});
    host.PopUpTimeScaleReleased();
    host.PopUpRefreshStatus();
    // Missing reactions do not stop the document from being reached through its getter.
    EXPECT_EQ(host.PopUpSettings(), &document.settings());
}

}  // namespace

// The light tool panel: the scene's lamps in a list, and the switch,
// intensity and colour of the selected ones. The selection also comes from
// clicks in the 3D view; every selected lamp is marked by a wire sphere.
#pragma once

#include <set>
#include <vector>

#include "ILightSelection.h"
#include "_LightSettingsPanel.h"

class ILightPanelHost;
struct SceneLight;
namespace Ogre {
class ManualObject;
}

class LightSettingsPanel : public _LightSettingsPanel, public ILightSelection {
public:
    LightSettingsPanel(wxWindow* parent, ILightPanelHost& host);
    ~LightSettingsPanel() override;

    // After a document was opened or closed: an empty selection and the list
    // of the current set's lamps ("MainLight" and "HeadLight" are not listed).
    void RefreshFromDocument() override;

    // ILightSelection
    void ClearLightSelection() override;
    void SelectLight(int index) override;
    bool IsLightSelected(int index) const override;
    void DeselectLight(int index) override;

    const std::set<int>& selection() const { return selection_; }
    // The wire spheres now shown ("##Gizmo0", …).
    std::size_t GizmoCount() const { return gizmos_.size(); }

protected:
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void OnLightSelected(wxListEvent& event) override;
    void OnLightDeselected(wxListEvent& event) override;
    void OnLightListKeyDown(wxListEvent& event) override;
    void OnSelectAll(wxCommandEvent& event) override;
    void OnClearSelection(wxCommandEvent& event) override;
    void OnIntensityScroll(wxScrollEvent& event) override;
    void OnColourChanged(wxColourPickerEvent& event) override;
    void OnLightOnCheck(wxCommandEvent& event) override;
    void OnReset(wxCommandEvent& event) override;

private:
    std::vector<SceneLight>* Lights() const;
    SceneLight* Light(int index) const;
    // The three steps after every change of the selection.
    void SelectionChanged();
    void ShowSelectionDetails();
    void ShowLight(const SceneLight& light);
    void RebuildGizmos();
    void DestroyGizmos();
    void SynchroniseList();
    void SelectEveryRow(bool select);
    // The changed lights' shadow maps are drawn again with the next frame.
    void LightsChanged();

    ILightPanelHost& host_;
    std::set<int> selection_;
    bool updating_ = false;
    std::vector<Ogre::ManualObject*> gizmos_;
};

/*
 * Lists the current set's lamps other than the sun and head light, keeps the user's selection of
 * them, and edits the intensity, colour and on state of every selected light at once. The
 * selection holds indices into the set's light vector, not list rows; each row's item data maps it
 * back to that index. Every change of selection passes through SelectionChanged, which shows the
 * details and rebuilds one overlay wire sphere per selected light, and SynchroniseList then
 * mirrors the selection into the list.
 */
#include "LightSettingsPanel.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreRenderQueue.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "ILightPanelHost.h"
#include "LightPanelRules.h"
#include "QxData.h"
#include "SceneLightFactory.h"

namespace {
bool IsFixedRoleLight(const SceneLight& light) { return light.name == "MainLight" || light.name == "HeadLight"; }

ColourF FromPicker(const wxColour& colour) {
    return ColourF{colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, 1.0f};
}
}  // namespace

LightSettingsPanel::LightSettingsPanel(wxWindow* parent, ILightPanelHost& host)
    : _LightSettingsPanel(parent), host_(host) {}

LightSettingsPanel::~LightSettingsPanel() = default;

// Null when there is no document or no current set.
std::vector<SceneLight>* LightSettingsPanel::Lights() const {
    QxData* document = host_.LightPanelDocument();
    ObjectSet* set = document ? document->CurrentSet() : nullptr;
    return set ? &set->lights : nullptr;
}

SceneLight* LightSettingsPanel::Light(int index) const {
    std::vector<SceneLight>* lights = Lights();
    // Indices kept in the selection may outlive the lights they named, so every lookup is checked
    // here and callers skip a null.
    if (!lights || index < 0 || index >= static_cast<int>(lights->size())) return nullptr;
    return &(*lights)[static_cast<std::size_t>(index)];
}

void LightSettingsPanel::RefreshFromDocument() {
    // The engine objects of the last document are gone with it.
    gizmos_.clear();
    ClearLightSelection();
    lightList->ClearAll();
    lightList->InsertColumn(0, wxEmptyString);
    if (std::vector<SceneLight>* lights = Lights()) {
        long row = 0;
        for (std::size_t i = 0; i < lights->size(); ++i) {
            const SceneLight& light = (*lights)[i];
            if (IsFixedRoleLight(light)) continue;
            const long item = lightList->InsertItem(row++, wxString::FromUTF8(light.name));
            // The row's data is the index into the light vector, which skips the fixed-role
            // lights, so rows and indices differ.
            lightList->SetItemData(item, static_cast<long>(i));
        }
    }
    lightList->SetColumnWidth(0, wxLIST_AUTOSIZE);
}

void LightSettingsPanel::ClearLightSelection() {
    selection_.clear();
    SelectionChanged();
    SynchroniseList();
}

void LightSettingsPanel::SelectLight(int index) {
    // Only an index that names a light is added.
    if (!Light(index)) return;
    selection_.insert(index);
    SelectionChanged();
    SynchroniseList();
}

bool LightSettingsPanel::IsLightSelected(int index) const { return selection_.count(index) > 0; }

void LightSettingsPanel::DeselectLight(int index) {
    selection_.erase(index);
    SelectionChanged();
    SynchroniseList();
}

void LightSettingsPanel::SelectionChanged() {
    ShowSelectionDetails();
    RebuildGizmos();
}

void LightSettingsPanel::ShowSelectionDetails() {
    if (selection_.empty()) {
        lightNameText->SetLabel(wxEmptyString);
    } else if (selection_.size() > 1) {
        // With several lights selected, the sliders and picker keep the values they showed last.
        lightNameText->SetLabel(_("[Multiple lights are selected.]"));
    } else if (const SceneLight* light = Light(*selection_.begin())) {
        ShowLight(*light);
    }
}

void LightSettingsPanel::ShowLight(const SceneLight& light) {
    lightNameText->SetLabel(wxString::FromUTF8(light.name));
    const int slider = SliderFromIntensity(light.intensity);
    intensitySlider->SetValue(slider);
    intensityValueText->SetLabel(wxString::Format("%d", slider));
    colourPicker->SetColour(
        wxColour(ColourByte(light.diffuse.r), ColourByte(light.diffuse.g), ColourByte(light.diffuse.b), 255));
    lightOnCheck->SetValue(light.on);
}

void LightSettingsPanel::DestroyGizmos() {
    QxData* document = host_.LightPanelDocument();
    Ogre::SceneManager* scene = document ? document->sceneManager() : nullptr;
    for (Ogre::ManualObject* gizmo : gizmos_) {
        // Without a scene manager the objects cannot be destroyed, but the list is still emptied.
        if (!scene) break;
        if (gizmo->isAttached()) gizmo->detachFromParent();
        scene->destroyManualObject(gizmo);
    }
    gizmos_.clear();
}

void LightSettingsPanel::RebuildGizmos() {
    // The old markers are destroyed first, so the names numbered again from 0 do not clash.
    DestroyGizmos();
    QxData* document = host_.LightPanelDocument();
    Ogre::SceneManager* scene = document ? document->sceneManager() : nullptr;
    if (!scene || !document->CurrentSet()) return;
    int n = 0;
    for (int index : selection_) {
        const SceneLight* light = Light(index);
        if (!light) continue;
        Ogre::ManualObject* gizmo = scene->createManualObject("##Gizmo" + std::to_string(n++));
        // The overlay queue draws the marker above the scene, and it casts no shadow into the
        // shadow maps.
        gizmo->setRenderQueueGroup(Ogre::RENDER_QUEUE_OVERLAY);
        gizmo->setCastShadows(false);
        gizmo->begin("GizmoMaterial##QX", Ogre::RenderOperation::OT_LINE_LIST,
                     Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        // A line list takes two vertices per segment: 132 segments give 264 vertices.
        for (const GizmoSegment& segment : GizmoSphereSegments(light->position)) {
            gizmo->position(segment.from.x, segment.from.y, segment.from.z);
            gizmo->position(segment.to.x, segment.to.y, segment.to.z);
        }
        gizmo->end();
        scene->getRootSceneNode()->attachObject(gizmo);
        gizmos_.push_back(gizmo);
    }
}

void LightSettingsPanel::SynchroniseList() {
    // While the flag is set, OnLightSelected ignores the list events that setting the row states
    // may raise, so the selection is not rebuilt from a half-updated list.
    updating_ = true;
    for (long row = 0; row < lightList->GetItemCount(); ++row) {
        const bool selected = selection_.count(static_cast<int>(lightList->GetItemData(row))) > 0;
        lightList->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    updating_ = false;
}

// Unlike SynchroniseList, this does not raise the guard: the resulting list events reach
// OnLightSelected, which then rebuilds the selection from the rows.
void LightSettingsPanel::SelectEveryRow(bool select) {
    for (long row = 0; row < lightList->GetItemCount(); ++row)
        lightList->SetItemState(row, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

void LightSettingsPanel::OnLightSelected(wxListEvent&) {
    if (updating_) return;
    // The selection is rebuilt from the list's selected rows through their item data, so a
    // deselection takes the same path.
    selection_.clear();
    for (long row = lightList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = lightList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selection_.insert(static_cast<int>(lightList->GetItemData(row)));
    SelectionChanged();
}

void LightSettingsPanel::OnLightDeselected(wxListEvent& event) { OnLightSelected(event); }

void LightSettingsPanel::OnLightListKeyDown(wxListEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        SelectEveryRow(false);
    } else if ((key == 'A' || key == 'a' || key == 1) && wxGetKeyState(WXK_CONTROL)) {
        SelectEveryRow(true);
    } else {
        // Any other key passes on to the list's own handling.
        event.Skip();
    }
}

void LightSettingsPanel::OnSelectAll(wxCommandEvent&) { SelectEveryRow(true); }

void LightSettingsPanel::OnClearSelection(wxCommandEvent&) { SelectEveryRow(false); }

// Marks each selected light's shadow map for a new render after any edit.
void LightSettingsPanel::LightsChanged() {
    for (int index : selection_)
        if (SceneLight* light = Light(index)) light->shadowDirty = true;
}

void LightSettingsPanel::OnIntensityScroll(wxScrollEvent&) {
    const float intensity = IntensityFromSlider(intensitySlider->GetValue());
    for (int index : selection_) {
        if (SceneLight* light = Light(index)) {
            light->intensity = intensity;
            ApplyEngineLightColour(*light);
        }
    }
    // Shows the value the new intensity rounds back to, not the raw slider position.
    intensityValueText->SetLabel(wxString::Format("%d", SliderFromIntensity(intensity)));
    LightsChanged();
}

void LightSettingsPanel::OnColourChanged(wxColourPickerEvent& event) {
    const ColourF colour = FromPicker(event.GetColour());
    for (int index : selection_) {
        if (SceneLight* light = Light(index)) {
            // The picker sets the diffuse and specular colours alike, with alpha 1.
            light->diffuse = light->specular = colour;
            ApplyEngineLightColour(*light);
        }
    }
    LightsChanged();
}

void LightSettingsPanel::OnLightOnCheck(wxCommandEvent&) {
    const bool on = lightOnCheck->GetValue();
    for (int index : selection_) {
        if (SceneLight* light = Light(index)) {
            light->on = on;
            ApplyEngineLightColour(*light);
        }
    }
    LightsChanged();
}

void LightSettingsPanel::OnReset(wxCommandEvent&) {
    // With no selection there is nothing to reset, and no light to show afterwards.
    if (selection_.empty()) return;
    for (int index : selection_) {
        if (SceneLight* light = Light(index)) {
            light->on = light->defaultOn;
            light->intensity = light->defaultIntensity;
            light->diffuse = light->defaultDiffuse;
            light->specular = light->defaultSpecular;
            ApplyEngineLightColour(*light);
        }
    }
    LightsChanged();
    // Only the first light in the selection's order is redisplayed; the other lights are reset as
    // well.
    if (const SceneLight* first = Light(*selection_.begin())) ShowLight(*first);
}

void LightSettingsPanel::OnUpdateUI(wxUpdateUIEvent& event) {
    QxData* document = host_.LightPanelDocument();
    const bool open = !host_.IsFrameClosing() && document && document->sceneManager();
    for (wxWindow* control : {static_cast<wxWindow*>(lightList), static_cast<wxWindow*>(selectAllButton),
                              static_cast<wxWindow*>(clearSelectionButton)})
        if (control->IsEnabled() != open) control->Enable(open);
    // The editing controls also need at least one selected light.
    const bool editable = open && !selection_.empty();
    for (wxWindow* control : {static_cast<wxWindow*>(intensitySlider), static_cast<wxWindow*>(colourPicker),
                              static_cast<wxWindow*>(lightOnCheck)})
        if (control->IsEnabled() != editable) control->Enable(editable);
    event.Skip();
}

// The selection of lights that the light panel shows and edits; the view
// changes it when the user clicks a light in the scene.
#pragma once

class ILightSelection {
public:
    virtual ~ILightSelection() = default;
    virtual void ClearLightSelection() = 0;
    // Adds the light (its index in the current object set) and refreshes the panel.
    virtual void SelectLight(int index) = 0;
    virtual bool IsLightSelected(int index) const = 0;
    // Removes the light and refreshes the panel as SelectLight does.
    virtual void DeselectLight(int index) = 0;
};

// The presets tool panel: the document's presets in their order, played by
// activation; views are added from the current camera, updated, split out
// of key-frame animations and tours, and deleted. Row i always shows preset
// i of the document.
#pragma once

#include <memory>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/imaglist.h>

#include "PresetsFile.h"
#include "_PresetsPanel.h"

class IPresetFrame;
class wxListCtrl;
class wxListEvent;
class wxMenu;

class PresetsPanel : public _PresetsPanel {
public:
    // Ids of the context menu, local to it.
    enum MenuId { kExplode = 0, kUpdateView = 1, kInsertNewView = 2, kDelete = 3 };
    // Icons, in image-list order.
    enum Icon { kImportedViewIcon = 0, kUserViewIcon = 1, kAnimationIcon = 2 };

    // Without `frame` the panel serves the parent window when that is a frame
    // of presets.
    explicit PresetsPanel(wxWindow* parent, IPresetFrame* frame = nullptr);
    ~PresetsPanel() override;

    void RefreshFromDocument() override;

    // The commands of the panel.
    void PlaySelected();
    void InsertNewView();
    void UpdateView();
    void Explode();
    void DeleteSelection();

    // Enabling of the context menu's items.
    bool CanExplode() const;
    bool CanUpdateView() const;
    bool CanInsertNewView() const;

    // The context menu with its items enabled for the present selection.
    wxMenu& ContextMenu();

    wxListCtrl* list() const { return list_; }
    std::vector<long> SelectedRows() const;
    static int IconOf(const Preset& preset);

protected:
    void OnContextMenu(wxContextMenuEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

private:
    IPresetFrame* Frame() const;
    PresetList* Presets() const;
    // The single selected row's preset, or null.
    std::shared_ptr<Preset> SingleSelection(long* row = nullptr) const;
    bool DocumentReady() const;
    void InsertRow(long row, const Preset& preset);
    std::vector<std::string> RowTexts() const;
    void AutoSizeColumn();
    void OnItemActivated(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnMenu(wxCommandEvent& event);

    IPresetFrame* frame_;
    wxImageList images_;
    std::unique_ptr<wxMenu> contextMenu_;  // made on first use
    wxAuiManager dockingManager_;
    wxListCtrl* list_ = nullptr;
};

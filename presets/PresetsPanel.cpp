/*
 * Shows the document's presets in a report list with one headerless column and runs the panel's
 * commands on them. Each row stores its preset's address as item data. Commands edit the
 * document's list through the preset list helpers and then insert or delete the matching rows in
 * place instead of rebuilding the list. The frame and the document are looked up again on every
 * call rather than kept. Explode, Update View and Insert New View repeat their enabling test
 * before acting.
 */
#include "PresetsPanel.h"

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "CameraKeyAnimationPreset.h"
#include "IPresetFrame.h"
#include "MakeViewPresetFromDocument.h"
#include "MessageBox.h"
#include "PresetCreationDialog.h"
#include "PresetListEdits.h"
#include "PresetPlayer.h"
#include "QxData.h"
#include "ResourceBitmap.h"
#include "ViewPreset.h"

namespace {
constexpr int kListId = 1008;
const wxSize kIconSize(16, 16);
// The order matches the Icon enum: imported view 0, user view 1, animation 2.
const char* const kIconFiles[] = {"res/ViewSmallImported.png", "res/ViewSmall.png", "res/KeyFrameAnimationSmall.png"};
}  // namespace

PresetsPanel::PresetsPanel(wxWindow* parent, IPresetFrame* frame)
    : _PresetsPanel(parent), frame_(frame), images_(kIconSize.x, kIconSize.y, true, 3) {
    for (const char* file : kIconFiles) {
        wxBitmap bitmap = LoadResourceBitmap(file, kIconSize);
        // A resource of another size is rescaled so that every entry has the image list's 16 by 16
        // size.
        if (bitmap.GetWidth() != kIconSize.x || bitmap.GetHeight() != kIconSize.y)
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(kIconSize.x, kIconSize.y));
        images_.Add(bitmap);
    }
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_NO_HEADER);
    list_->SetImageList(&images_, wxIMAGE_LIST_SMALL);
    list_->InsertColumn(0, wxString());
    // Names are edited through Update View and Insert New View, never in place.
    list_->SetWindowStyleFlag(list_->GetWindowStyleFlag() & ~wxLC_EDIT_LABELS);

    // The list becomes the only, centre pane and fills the panel; the destructor's UnInit undoes
    // this.
    dockingManager_.SetManagedWindow(this);
    dockingManager_.AddPane(list_, wxAuiPaneInfo().CenterPane().PaneBorder(false));
    dockingManager_.Update();

    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &PresetsPanel::OnItemActivated, this);
    list_->Bind(wxEVT_LIST_KEY_DOWN, &PresetsPanel::OnListKeyDown, this);
    // The id range kExplode to kDelete (0 to 3) catches every context-menu command for OnMenu.
    Bind(wxEVT_MENU, &PresetsPanel::OnMenu, this, kExplode, kDelete);
}

// The tool panel stores its state when it goes; the docking manager lets go
// of the panel first.
PresetsPanel::~PresetsPanel() { dockingManager_.UnInit(); }

// The frame is asked only while it is not being destroyed: its tool panels
// outlive its own destructor.
IPresetFrame* PresetsPanel::Frame() const {
    // A frame given at construction wins; otherwise the parent serves only when it is an
    // IPresetFrame and is not being deleted.
    if (frame_) return frame_;
    wxWindow* parent = GetParent();
    return parent && !parent->IsBeingDeleted() ? dynamic_cast<IPresetFrame*>(parent) : nullptr;
}

PresetList* PresetsPanel::Presets() const {
    IPresetFrame* frame = Frame();
    QxData* document = frame ? frame->LoadedDocument() : nullptr;
    return document ? &document->presets() : nullptr;
}

bool PresetsPanel::DocumentReady() const {
    IPresetFrame* frame = Frame();
    // IsOpening keeps the panel disabled while a document is still loading.
    return frame && !frame->IsOpening() && frame->LoadedDocument();
}

int PresetsPanel::IconOf(const Preset& preset) {
    // Example: a tour gets kAnimationIcon (2), as does any kind other than a view; a view gets 1
    // when user-created and 0 when imported.
    if (preset.type != kViewPresetType) return kAnimationIcon;
    return preset.userCreated ? kUserViewIcon : kImportedViewIcon;
}

void PresetsPanel::InsertRow(long row, const Preset& preset) {
    const long inserted = list_->InsertItem(row, wxString::FromUTF8(preset.name), IconOf(preset));
    // The row keeps only the preset's raw address, which holds no reference.
    list_->SetItemPtrData(inserted, reinterpret_cast<wxUIntPtr>(&preset));
}

void PresetsPanel::AutoSizeColumn() { list_->SetColumnWidth(0, wxLIST_AUTOSIZE); }

void PresetsPanel::RefreshFromDocument() {
    // With no document the list is left empty.
    list_->DeleteAllItems();
    if (PresetList* presets = Presets()) {
        for (std::size_t i = 0; i < presets->size(); ++i)
            if ((*presets)[i]) InsertRow(static_cast<long>(i), *(*presets)[i]);
    }
    AutoSizeColumn();
}

std::vector<long> PresetsPanel::SelectedRows() const {
    std::vector<long> rows;
    // Starting from -1, GetNextItem returns the selected rows in ascending order until it gives
    // -1, so the vector is sorted.
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

std::shared_ptr<Preset> PresetsPanel::SingleSelection(long* row) const {
    PresetList* presets = Presets();
    const std::vector<long> rows = SelectedRows();
    // More than one selected row gives null, as does a row past the end of the document's list.
    if (!presets || rows.size() != 1 || rows[0] >= static_cast<long>(presets->size())) return nullptr;
    if (row) *row = rows[0];
    return (*presets)[static_cast<std::size_t>(rows[0])];
}

std::vector<std::string> PresetsPanel::RowTexts() const {
    std::vector<std::string> texts;
    // The names come from the rows, not the presets, and feed InsertNewView's default-name and
    // duplicate-name checks.
    for (long row = 0; row < list_->GetItemCount(); ++row) texts.push_back(list_->GetItemText(row).utf8_string());
    return texts;
}

bool PresetsPanel::CanExplode() const {
    if (!DocumentReady()) return false;
    const std::shared_ptr<Preset> preset = SingleSelection();
    // Only key-frame animations and tours can be split; a recorded camera animation cannot.
    return preset && (preset->type == kCameraKeyAnimationPresetType || preset->type == kTourAnimationPresetType);
}

bool PresetsPanel::CanUpdateView() const {
    if (!DocumentReady()) return false;
    const std::shared_ptr<Preset> preset = SingleSelection();
    // Imported views cannot be updated, only views the user made.
    return preset && preset->type == kViewPresetType && preset->userCreated;
}

bool PresetsPanel::CanInsertNewView() const { return DocumentReady() && SingleSelection(); }

void PresetsPanel::PlaySelected() {
    PresetList* presets = Presets();
    const std::vector<long> rows = SelectedRows();
    IPresetFrame* frame = Frame();
    // With several rows selected, the lowest one plays.
    if (!presets || !frame || rows.empty() || rows[0] >= static_cast<long>(presets->size())) return;
    // A refusal, such as another loop already running, does nothing here.
    PlayPresetInFrame(*frame, (*presets)[static_cast<std::size_t>(rows[0])]);
}

void PresetsPanel::InsertNewView() {
    long row = -1;
    if (!CanInsertNewView() || !SingleSelection(&row)) return;
    const std::string defaultName = DefaultViewName(RowTexts(), _("View").utf8_string());
    // When no default name comes back, the command stops without asking.
    if (defaultName.empty()) return;

    wxString name = wxString::FromUTF8(defaultName);
    bool recordSun = false;
    // The dialog reopens with the last name typed until that name is neither empty nor already a
    // row's text, or until it is cancelled.
    for (;;) {
        PresetCreationDialog dialog(this, name);
        if (dialog.ShowModal() != wxID_OK) return;
        name = dialog.GetPresetName();
        recordSun = dialog.GetRecordSun();
        if (name.empty()) continue;
        if (!IsPresetNameTaken(RowTexts(), name.utf8_string())) break;
        ShowMessageBox(_("Specified name already exists."), "Message", wxOK, this);
    }
    // The dialog may have let a document change happen meanwhile.
    PresetList* presets = Presets();
    IPresetFrame* frame = Frame();
    if (!presets || !frame || !frame->LoadedDocument()) return;
    const std::shared_ptr<ViewPreset> preset = MakeViewPreset(*frame->LoadedDocument(), name.utf8_string(), recordSun);
    // The new view goes right after the selected row; min keeps the position at the end if the
    // list has shrunk meanwhile. Example: row 2 selected in a list of 5 inserts at 3.
    const std::size_t position = std::min(static_cast<std::size_t>(row + 1), presets->size());
    InsertPreset(*presets, position, preset);
    InsertRow(static_cast<long>(position), *preset);
    AutoSizeColumn();
}

void PresetsPanel::UpdateView() {
    if (!CanUpdateView()) return;
    const auto view = std::static_pointer_cast<ViewPreset>(SingleSelection());
    // The fresh preset is made from the current document under the selected view's name and sun
    // setting; the row is left as it is.
    const std::shared_ptr<ViewPreset> fresh = MakeViewPreset(*Frame()->LoadedDocument(), view->name, view->recordSun);
    UpdateViewPreset(*view, *fresh);
}

void PresetsPanel::Explode() {
    long row = -1;
    if (!CanExplode() || !SingleSelection(&row)) return;
    PresetList& presets = *Presets();
    const std::size_t count = ExplodePreset(presets, static_cast<std::size_t>(row));
    // Zero means nothing was split, so the rows stay as they are.
    if (count == 0) return;
    list_->DeleteItem(row);
    // Example: exploding row 1 into 3 presets deletes row 1 and inserts presets 1, 2 and 3 at rows
    // 1, 2 and 3.
    for (std::size_t k = 0; k < count; ++k)
        InsertRow(row + static_cast<long>(k), *presets[static_cast<std::size_t>(row) + k]);
    // Clearing the old selection leaves only the first new row selected and focused.
    for (long selected : SelectedRows()) list_->SetItemState(selected, 0, wxLIST_STATE_SELECTED);
    list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list_->EnsureVisible(row);
    AutoSizeColumn();
}

void PresetsPanel::DeleteSelection() {
    const std::vector<long> rows = SelectedRows();
    if (rows.empty()) return;
    PresetList* presets = Presets();
    std::vector<std::size_t> positions;
    // Rows go from the highest down so that each deletion leaves the indices still to delete
    // unchanged; positions therefore reach DeletePresets in descending order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        list_->DeleteItem(*it);
        positions.push_back(static_cast<std::size_t>(*it));
    }
    // Without a document only the rows are removed.
    if (presets) DeletePresets(*presets, positions);
    AutoSizeColumn();
}

wxMenu& PresetsPanel::ContextMenu() {
    if (!contextMenu_) {
        contextMenu_ = std::make_unique<wxMenu>();
        contextMenu_->Append(kExplode, _("&Explode"));
        contextMenu_->Append(kUpdateView, _("&Update View"));
        contextMenu_->Append(kInsertNewView, _("Insert New View"));
        contextMenu_->AppendSeparator();
        contextMenu_->Append(kDelete, _("&Delete"));
    }
    // The one menu object is reused, so its enabled states are recomputed on every showing.
    contextMenu_->Enable(kExplode, CanExplode());
    contextMenu_->Enable(kUpdateView, CanUpdateView());
    contextMenu_->Enable(kInsertNewView, CanInsertNewView());
    // Delete is always enabled; with nothing selected DeleteSelection returns at once.
    contextMenu_->Enable(kDelete, true);
    return *contextMenu_;
}

void PresetsPanel::OnContextMenu(wxContextMenuEvent& event) {
    wxPoint position = event.GetPosition();
    // A keyboard-raised menu arrives with wxDefaultPosition, which is passed on unconverted; a
    // mouse position is in screen coordinates and becomes client coordinates for PopupMenu.
    position = position == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(position);
    PopupMenu(&ContextMenu(), position);
}

void PresetsPanel::OnMenu(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kExplode: Explode(); break;
        case kUpdateView: UpdateView(); break;
        case kInsertNewView: InsertNewView(); break;
        case kDelete: DeleteSelection(); break;
        // Unknown ids are skipped so that handlers further up still see them.
        default: event.Skip(); break;
    }
}

void PresetsPanel::OnUpdateUI(wxUpdateUIEvent& event) {
    // Disabling the whole list while no document is ready also blocks activation and the Delete
    // key.
    list_->Enable(DocumentReady());
    event.Skip();
}

void PresetsPanel::OnItemActivated(wxListEvent&) { PlaySelected(); }

void PresetsPanel::OnListKeyDown(wxListEvent& event) {
    // Only the Delete key is taken; other keys go on to the list's own handling.
    if (event.GetKeyCode() == WXK_DELETE)
        DeleteSelection();
    else
        event.Skip();
}

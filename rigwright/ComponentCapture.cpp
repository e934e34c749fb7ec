// The authoring dialog's component handlers (see ModelessDialog.h): adding,
// removing, renaming and selecting components, capturing their geometry and
// point, showing their levels, and the fixture's range, Z offset and lock.
#include "hostapi/HostGraphics.h"
#include "plugin/PluginModule.h"
#include "plugin/ResourceScope.h"
#include "rigwright/HostSteps.h"
#include "rigwright/ModelessDialog.h"
#include "rigwright/authoring/AuthoringRules.h"
#include "rigwright/res/RigwrightIds.h"

using rigwright::kAxesSize;
using rigwright::kGeometryMask;
using rigwright::kSelectedBit;

// The name in the row holding the list's selection mark, or empty when no row is marked.
CString ModelessDialog::CurrentComponentName() const
{
    const int mark = m_componentList.GetSelectionMark();
    return mark == -1 ? CString() : m_componentList.GetItemText(mark, 0);
}

void ModelessDialog::SelectRow(int row)
{
    // The mask also takes in the focus bit, so focus is cleared while selection is set; the change
    // reaches OnComponentChanged, which shows the row's values.
    m_componentList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Reads the controls first (UpdateData(TRUE)); with no marked row, record is left unchanged. Z is
// always stored as 0, the same Z that OnPickOrigin and ShowPointAxes use.
void ModelessDialog::StoreControlsInComponent(Component& record)
{
    UpdateData(TRUE);
    const int mark = m_componentList.GetSelectionMark();
    if (mark == -1) return;
    record.name = m_componentList.GetItemText(mark, 0);
    record.x = m_originX;
    record.y = m_originY;
    record.z = 0.0;
    record.placement = m_placement;
}

void ModelessDialog::OnAddComponent()
{
    // The current row's edits are stored before a new row takes the mark.
    if (m_componentList.GetItemCount() > 0) {
        Component current;
        m_fixture.GetComponent(CurrentComponentName(), current);
        StoreControlsInComponent(current);
        m_fixture.UpdateComponent(current);
        // A current component without geometry is asked for it instead.
        if (current.levels.empty()) {
            SelectComponentGeometry();
            m_saved = false;
            return;
        }
    }

    const CString name = m_fixture.NewComponentName();
    m_fixture.AddComponent(Component(name));
    const int row = m_componentList.InsertItem(m_componentList.GetItemCount(), name);
    m_componentList.EnsureVisible(row, FALSE);
    SelectRow(row); // the previous row's values are stored, the new row's shown
    m_componentList.SetSelectionMark(row);
    // The first row on an empty list enables the component controls that were disabled.
    if (m_componentList.GetItemCount() == 1) EnableComponentControls(true);
    SelectComponentGeometry();
    m_saved = false;
}

// Removes by the marked row; the row the list then reports as marked is selected, or the controls
// are disabled when none is left.
void ModelessDialog::OnRemoveComponent()
{
    const int mark = m_componentList.GetSelectionMark();
    if (mark == -1) return;
    const CString name = m_componentList.GetItemText(mark, 0);
    m_componentList.DeleteItem(mark);
    m_fixture.RemoveComponent(name);
    // Cleared after the row is gone: a list view that reports the removed
    // row's selection going would store the edits into these again.
    m_placement = 5;
    m_originX = 0.0;
    m_originY = 0.0;

    // Read after DeleteItem, so it is the list's mark once the row is gone.
    const int next = m_componentList.GetSelectionMark();
    if (next == -1)
        EnableComponentControls(false);
    else
        SelectRow(next);
    m_saved = false;
}

void ModelessDialog::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    // The list view never applies the edited text itself; only a rename does.
    *result = 0;
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(header);
    if (!info->item.pszText) return; // the edit was cancelled
    const int mark = m_componentList.GetSelectionMark();
    if (mark == -1) return;
    CString newName(info->item.pszText);
    // RenameComponent decides whether the new name is accepted; on refusal the row keeps its old
    // text.
    if (!m_fixture.RenameComponent(m_componentList.GetItemText(mark, 0), newName)) return;
    // Trim changes newName in place, so the row shows the name without surrounding spaces.
    m_componentList.SetItemText(mark, 0, newName.Trim());
}

// The old row is handled before the new one, so its edits go into its own record before the
// controls are overwritten with the new row's values.
void ModelessDialog::OnComponentChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The row that goes: its edits are stored, its colouring and axes go.
    if (change->uOldState & LVIS_SELECTED) {
        Component previous;
        m_fixture.GetComponent(CurrentComponentName(), previous);
        StoreControlsInComponent(previous);
        m_fixture.UpdateComponent(previous);
        HighlightComponentLevels(previous.levels, false);
        // The old row's axes symbol is cleared here, before the new row's is drawn.
        GrTemp_RemoveAll();
    }
    // The row that comes: its values are shown, its levels coloured, its point marked.
    if (change->uNewState & LVIS_SELECTED) {
        Component current;
        // A row whose name the fixture does not know leaves the controls as they were.
        if (m_fixture.GetComponent(m_componentList.GetItemText(change->iItem, 0), current)) {
            m_placement = current.placement;
            m_originX = current.x;
            m_originY = current.y;
            UpdateData(FALSE);
            HighlightComponentLevels(current.levels, true);
            GrTemp_AddAxes(m_viewMatrix, p_3d{current.x, current.y, current.z}, kAxesSize);
        }
    }
    *result = 0;
}

// A click on a row is left to the list's own handling; only a click that hits no row reselects the
// marked row.
void ModelessDialog::OnListClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const bool hasRows = m_componentList.GetItemCount() > 0;
    if (hasRows) {
        LVHITTESTINFO hit{};
        hit.pt = click->ptAction;
        // LVM_SUBITEMHITTEST returns -1 when the point lies on no item.
        if (m_componentList.SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) != -1) return;
    }
    // A click on empty space keeps the current component.
    if (hasRows) SelectRow(m_componentList.GetSelectionMark());
    *result = 0;
}

// Only the component list gets this menu. TPM_RETURNCMD returns the chosen command instead of
// posting it, so it is dispatched in the switch below, and 0 means dismissed.
void ModelessDialog::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (pWnd->GetSafeHwnd() != m_componentList.GetSafeHwnd()) return;
    CMenu menu;
    if (!menu.Attach(::LoadMenuW(korvo::PluginResourceModule(), MAKEINTRESOURCEW(IDR_COMPONENT_MENU)))) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    const bool hasRows = m_componentList.GetItemCount() > 0;
    if (!hasRows) {
        // With no rows, the three commands that act on a row are disabled.
        for (UINT command : {ID_COMPONENT_REMOVE_MENU, ID_COMPONENT_RENAME, ID_COMPONENT_SELECT_GEOMETRY})
            popup->EnableMenuItem(command, MF_BYCOMMAND | MF_DISABLED);
    }
    switch (popup->TrackPopupMenu(TPM_RETURNCMD, point.x, point.y, this)) {
    case ID_COMPONENT_ADD_MENU: OnAddComponent(); break;
    case ID_COMPONENT_REMOVE_MENU: OnRemoveComponent(); break;
    case ID_COMPONENT_RENAME:
        if (hasRows) {
            // The list must have the focus for its label edit.
            m_componentList.SetFocus();
            m_componentList.EditLabel(m_componentList.GetSelectionMark());
        }
        break;
    case ID_COMPONENT_SELECT_GEOMETRY: SelectComponentGeometry(); break;
    default: break; // dismissed
    }
}

// Hides the other components' levels, lets the user pick geometry in the host, and stores the
// levels of the picked entities in the current component; an empty pick removes the component.
void ModelessDialog::SelectComponentGeometry()
{
    ent entity{};
    DB_LIST_ENT* iterator = db_start;
    const CString name = CurrentComponentName();
    korvo::ResourceScope scope;
    CString prompt;
    AfxLoadString(IDS_SELECT_GEOMETRY, prompt);
    prompt = ReplacePlaceholder(prompt, name);

    UpdateData(TRUE);
    {
        // The dialog is suspended for the prompt and resumed when this block ends, before the
        // levels are shown again.
        rigwright::SuspendedDialog suspended(this);
        ShowComponentLevels(false); // only the current component's geometry and the rest of the part
        bool ok = false;
        // Only a completed pick changes the component; otherwise it keeps its levels.
        if (select_ents(prompt, kGeometryMask, &ok, 0, nullptr, nullptr, true) == 0 && ok) {
            DB_LIST_ENT* previous = nullptr;
            const std::vector<std::int32_t> levels = CollectLevels([&](std::int32_t& level) {
                bool found = false;
                // Each call moves the iterator from db_start to the next entity with the selection
                // bit among the geometry kinds; the callback returns false once none is found.
                get_ent(&iterator, &previous, &entity, kSelectedBit, kGeometryMask, &found);
                level = entity.level;
                return found;
            });
            Component record;
            if (m_fixture.GetComponent(name, record)) {
                if (levels.empty()) {
                    // OnRemoveComponent acts on the marked row, not on the name.
                    OnRemoveComponent(); // nothing selected: the component goes
                } else {
                    record.levels = levels;
                    m_fixture.UpdateComponent(record);
                    HighlightComponentLevels(levels, true);
                }
            }
        }
    }
    ShowComponentLevels(true);
}

void ModelessDialog::ShowComponentLevels(bool show)
{
    const CString current = CurrentComponentName();
    for (const Component& component : m_fixture) {
        // With show false, every component but the current one is hidden; with true, all of them
        // are shown.
        if (component.name == current && !show) continue;
        for (std::int32_t level : component.levels) set_level_visible(level, show);
        // The repaint and the level counts are updated once per component, after its levels.
        repaint_graphics();
        UpdateLevelsManagerAndCounts();
    }
}

void ModelessDialog::HighlightComponentLevels(const std::vector<std::int32_t>& levels, bool on)
{
    sel_mask_type mask;
    mask.Clear();
    mask.useLevels = true;
    for (std::int32_t level : levels) mask.levelMask.Add(level);
    // An empty list returns before any call to the host.
    if (mask.levelMask.GetSize() == 0) return;
    // on sets kSelectedBit and clears nothing; off clears it and sets nothing.
    const short set = on ? kSelectedBit : 0;
    const short clear = on ? 0 : kSelectedBit;
    set_clr_sel_bits_all_sm(set, clear, clear, 0, &mask, true, false);
}

// On a completed pick, X and Y go into the fields and the axes move there with Z forced to 0; the
// component gets the point when its edits are next stored.
void ModelessDialog::OnPickOrigin()
{
    UpdateData(TRUE);
    rigwright::SuspendedDialog suspended(this);
    korvo::ResourceScope scope;
    CString prompt;
    AfxLoadString(IDS_PICK_POINT, prompt);

    unsigned char how = 0;
    p_3d point;
    bool ok = false;
    point_proc(prompt, &how, &point, &ok);
    clearprompt();
    if (ok) {
        GrTemp_RemoveAll();
        m_originX = point.x;
        m_originY = point.y;
        point.z = 0.0;
        UpdateData(FALSE);
        GrTemp_AddAxes(m_viewMatrix, point, kAxesSize);
        clear_repaint_pts();
    }
    // The repaint runs whether or not a point was picked.
    repaint_graphics();
}

// Redraws the axes at the point now in the X and Y fields.
void ModelessDialog::ShowPointAxes()
{
    GrTemp_RemoveAll();
    GrTemp_AddAxes(m_viewMatrix, p_3d{m_originX, m_originY, 0.0}, kAxesSize);
    repaint_graphics();
}

void ModelessDialog::OnRangeMinChanged()
{
    UpdateData(TRUE);
    // Returns early when EditValueChanged reports no change from the previous value, so the
    // fixture is not marked unsaved.
    if (!EditValueChanged(m_rangeMin, m_rangeMin.GetPrevVal())) return;
    double min = m_rangeMin, max = m_rangeMax;
    // When the new min would pass max, KeepRangeOrdered moves max and returns true, and the fields
    // show the result.
    if (KeepRangeOrdered(min, max, RangeEnd::Min)) {
        m_rangeMax = max;
        UpdateData(FALSE);
    }
    // Only the edited end is written here; a max moved by KeepRangeOrdered reaches the fixture
    // when StoreDialogInFixture copies both ends.
    m_fixture.rangeMin = m_rangeMin;
    m_saved = false;
}

void ModelessDialog::OnRangeMaxChanged()
{
    UpdateData(TRUE);
    if (!EditValueChanged(m_rangeMax, m_rangeMax.GetPrevVal())) return;
    double min = m_rangeMin, max = m_rangeMax;
    if (KeepRangeOrdered(min, max, RangeEnd::Max)) {
        m_rangeMin = min;
        UpdateData(FALSE);
    }
    m_fixture.rangeMax = m_rangeMax;
    m_saved = false;
}

void ModelessDialog::OnPointChanged()
{
    UpdateData(TRUE);
    // A change to either coordinate redraws the axes; the point reaches the component only through
    // StoreControlsInComponent.
    if (!EditValueChanged(m_originX, m_originX.GetPrevVal()) && !EditValueChanged(m_originY, m_originY.GetPrevVal()))
        return;
    ShowPointAxes();
    m_saved = false;
}

void ModelessDialog::OnZOffsetChanged()
{
    UpdateData(TRUE);
    if (!EditValueChanged(m_zOffset, m_zOffset.GetPrevVal())) return;
    // Unlike the point, the Z offset belongs to the fixture and is written to it at once.
    m_fixture.zOffset = m_zOffset;
    m_saved = false;
}

void ModelessDialog::OnZOffsetLockClicked()
{
    // The lock is taken from the box's check state as the click leaves it.
    m_fixture.zOffsetLocked = IsDlgButtonChecked(IDC_ZOFFSET_LOCK) == BST_CHECKED;
    m_saved = false;
}

// The authoring dialog's file commands (see ModelessDialog.h): new, open,
// save and save as, opening a part from the library, the settings and the
// thumbnail.
#include <cwchar>
#include <utility>

#include "framework/AfxDlgs.h"
#include "hostapi/HostGraphics.h"
#include "hostapi/HostUi.h"
#include "library/FixtureFileAccess.h"
#include "library/LibrarySettings.h"
#include "plugin/ResourceScope.h"
#include "rigwright/HostSteps.h"
#include "rigwright/ModelessDialog.h"
#include "rigwright/SettingsDialog.h"
#include "rigwright/ThumbnailCapture.h"
#include "rigwright/authoring/AuthoringRules.h"
#include "rigwright/res/RigwrightIds.h"

namespace {

constexpr wchar_t kErrorCaption[] = L"Korvo Error";
constexpr wchar_t kOpenFileError[] = L"Open file error!";
// The open file dialog: read-only box, the folder and the file must exist.
constexpr DWORD kOpenDialogFlags = OFN_READONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

} // namespace

void ModelessDialog::OnSaveFixture() { SaveFixture(); }

void ModelessDialog::OnSaveFixtureAs()
{
    m_askFileName = true;
    SaveFixture();
}

void ModelessDialog::StoreDialogInFixture()
{
    // The controls go into a component only when one is current; the
    // fixture's own values are written either way.
    Component current;
    if (m_fixture.GetComponent(CurrentComponentName(), current)) {
        StoreControlsInComponent(current);
        m_fixture.UpdateComponent(current);
    } else {
        UpdateData(TRUE);
    }
    m_fixture.rangeMin = m_rangeMin;
    m_fixture.rangeMax = m_rangeMax;
    m_fixture.zOffset = m_zOffset;
    m_fixture.zOffsetLocked = m_zOffsetLock.GetCheck() == BST_CHECKED;
}

bool ModelessDialog::SaveFixture()
{
    StoreDialogInFixture();
    CString path = GetFixtureFilePath(m_fixture.name);

    if (m_askFileName) {
        korvo::ResourceScope scope;
        CString filter, defaultExtension;
        AfxLoadString(IDS_FILE_FILTER, filter);
        AfxLoadString(IDS_FIXTURE_TYPE, defaultExtension);
        const CString setupDirectory = GetSetupDirectory();
        CFileDialog dialog(FALSE, defaultExtension, m_fixture.name, OFN_HIDEREADONLY, filter, get_MainFrame(), 0, TRUE);
        dialog.m_ofn.lpstrInitialDir = setupDirectory;
        if (dialog.DoModal() != IDOK) return false;
        m_fixture.name = dialog.GetFileTitle();
        UpdateWindowTitle();
        path = dialog.GetPathName();
    }

    // Written beside the old file, which it replaces only when complete.
    if (!WriteFixtureFile(path, m_fixture)) {
        message_box(kOpenFileError, kErrorCaption, nullptr);
        return false;
    }
    m_saved = true;
    m_askFileName = false;
    return true;
}

void ModelessDialog::OnNewFixture()
{
    if (PromptSaveChanges() == -1) return;
    // The rows go first: a list view that reports their selection going
    // stores the edits, which must not overwrite the cleared values.
    m_componentList.DeleteAllItems();
    ResetFixture(m_fixture);
    m_rangeMax = 0.0;
    m_rangeMin = 0.0;
    m_originX = 0.0;
    m_originY = 0.0;
    m_placement = 5;
    TakeNameFromCurrentPart();
    EnableComponentControls(false);
    m_zOffsetLock.SetCheck(BST_UNCHECKED);
    UpdateData(FALSE);
    m_saved = false;
    m_askFileName = true;
    GrTemp_RemoveAll();
    rigwright::ClearSelection();
}

bool ModelessDialog::ChooseFixtureFile(CString& path)
{
    CString filter, defaultExtension;
    AfxLoadString(IDS_FILE_FILTER, filter);
    AfxLoadString(IDS_FIXTURE_TYPE, defaultExtension);
    const CString setupDirectory = GetSetupDirectory();
    CFileDialog dialog(TRUE, defaultExtension, L"*.smk", kOpenDialogFlags, filter, get_MainFrame(), 0, TRUE);
    dialog.m_ofn.lpstrInitialDir = setupDirectory;
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return true;
}

void ModelessDialog::OnOpenFixture()
{
    korvo::ResourceScope scope;
    CString path;
    if (!ChooseFixtureFile(path)) return;
    // Read whole into a record of its own: a file that is not a readable
    // fixture leaves the dialog's fixture, list, values and flags as they were.
    FixtureReadResult read = ReadFixtureFile(path);
    if (!read) {
        const CString message =
            read.error == FixtureReadResult::Error::cannotOpen ? CString(kOpenFileError) : read.Message();
        message_box(message, kErrorCaption, nullptr);
        return;
    }
    ShowFixture(std::move(*read.fixture));
    m_saved = true;
    m_askFileName = false;
}

void ModelessDialog::ShowFixture(Fixture fixture)
{
    // The rows go before the record changes: a list view that reports their
    // selection going stores the edits into the old record, not the new one.
    m_componentList.DeleteAllItems();
    m_fixture = std::move(fixture);
    SetDlgItemText(IDC_PART_NAME, m_fixture.partName);
    UpdateWindowTitle();
    m_rangeMax = m_fixture.rangeMax;
    m_rangeMin = m_fixture.rangeMin;
    m_zOffset = m_fixture.zOffset;
    m_zOffsetLock.SetCheck(m_fixture.zOffsetLocked ? BST_CHECKED : BST_UNCHECKED);
    // Without redrawing, the list view does not work out its scroll bar after
    // every one of a thousand rows (seconds under Wine instead of milliseconds).
    m_componentList.SendMessage(WM_SETREDRAW, FALSE, 0);
    for (const Component& component : m_fixture)
        m_componentList.InsertItem(m_componentList.GetItemCount(), component.name);
    m_componentList.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_componentList.Invalidate();
    GrTemp_RemoveAll();
    rigwright::ClearSelection();
    const bool hasComponents = m_componentList.GetItemCount() > 0;
    if (hasComponents) {
        // Selecting the first row shows its point and placement, colours its
        // levels and draws its axes (OnComponentChanged).
        SelectRow(0);
        m_componentList.SetSelectionMark(0);
    }
    EnableComponentControls(hasComponents);
    UpdateData(FALSE);
}

void ModelessDialog::OnOpenPart()
{
    CString path = GetPartsDirectory() + L"\\";
    // wcscpy_s would end the program on a path longer than geo_filename holds.
    if (OpenFile(path, this, false) != 1 || path.GetLength() >= MAX_PATH) return;
    wcscpy_s(geo_filename, MAX_PATH, path.GetString());
    UpdateCurrentPartName();
    // The host shows the new part even when the question that follows is
    // cancelled: the old fixture then stays.
    OnNewFixture();
}

void ModelessDialog::OnSettings() { ShowSettingsDialog(); }

void ModelessDialog::OnSaveThumbnail()
{
    // The current component's colouring and axes stay out of the picture.
    const int mark = m_componentList.GetSelectionMark();
    if (mark != -1) {
        GrTemp_RemoveAll();
        m_componentList.SetItemState(mark, 0, LVIS_SELECTED);
        rigwright::ClearSelection();
    }
    CString path = GetThumbnailPath(m_fixture.name);
    CaptureThumbnailWhileSuspended(this, path);
    if (mark != -1) {
        SelectRow(mark);
        m_componentList.SetSelectionMark(mark);
    }
}

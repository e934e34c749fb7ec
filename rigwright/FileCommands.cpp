// The authoring dialog's save commands (see ModelessDialog.h).
#include "framework/AfxDlgs.h"
#include "hostapi/HostUi.h"
#include "library/FixtureFileAccess.h"
#include "library/LibrarySettings.h"
#include "plugin/ResourceScope.h"
#include "rigwright/ModelessDialog.h"
#include "rigwright/res/RigwrightIds.h"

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
        message_box(L"Open file error!", L"Korvo Error", nullptr);
        return false;
    }
    m_saved = true;
    m_askFileName = false;
    return true;
}

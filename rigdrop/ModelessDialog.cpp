// Rigdrop's merge dialog (see ModelessDialog.h). The placing itself is in
// Placement.cpp.
#include "rigdrop/ModelessDialog.h"

#include <shlwapi.h>

#include "framework/AfxImages.h"
#include "framework/ErrorReport.h"
#include "hostapi/HostPart.h"
#include "hostapi/HostUi.h"
#include "library/FixtureFileAccess.h"
#include "library/LibrarySettings.h"
#include "plugin/EventLoop.h"
#include "rigdrop/res/RigdropIds.h"

BEGIN_MESSAGE_MAP(ModelessDialog, MCDialog)
// WM_DESTROY goes to the host's UI dialog (the using-declaration in the
// class makes OnDestroy name UIDialog::OnDestroy).
ON_WM_DESTROY()
ON_LBN_SELCHANGE(IDC_FIXTURE_LIST, &ModelessDialog::OnSelectFixture)
ON_EN_KILLFOCUS(IDC_ZOFFSET, &ModelessDialog::OnStoreValues)
ON_BN_CLICKED(IDC_APPLY, &ModelessDialog::OnApply)
ON_BN_CLICKED(IDC_START_DYNAMIC_XFORM, &ModelessDialog::OnStoreValues)
END_MESSAGE_MAP()

ModelessDialog::ModelessDialog()
    : MCDialog(IDD_MODELESS_DIALOG, nullptr, -1, false, 1, true), m_zOffset(0.0, -1000.0, 1000.0, 3)
{
}

ModelessDialog::~ModelessDialog()
{
    // The preview's last bitmap: the control is gone and does not free it.
    if (m_previewBitmap) ::DeleteObject(m_previewBitmap);
}

void ModelessDialog::DoDataExchange(CDataExchange* pDX)
{
    MCDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIXTURE_LIST, m_fixtureList);
    DDX_Control(pDX, IDC_PREVIEW, m_preview);
    DDX_ProcessEditReal(pDX, IDC_ZOFFSET, m_zOffset);
    DDX_Radio(pDX, IDC_ROTATION_0, m_rotation);
    DDX_Check(pDX, IDC_START_DYNAMIC_XFORM, m_startDynamicXform);
}

void ModelessDialog::PostNcDestroy() { MCDialog::PostNcDestroy(); }

BOOL ModelessDialog::OnInitDialog()
{
    MCDialog::OnInitDialog();
    m_zOffset.SetPostKillFocus(true);
    FillFixtureList();
    if (m_fixtureList.GetCount() > 0) {
        m_fixtureList.SetCurSel(0);
        // Whatever goes wrong with the first fixture is reported, and the
        // dialog still comes up with the focus on the list.
        try {
            OnSelectFixture();
        } catch (...) {
            AfxReportCurrentException();
        }
    }
    UpdateData(FALSE);

    m_useMachineGroup = HasUsableStock(GroupsMachineGroup(nullptr));

    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_fixtureList.GetSafeHwnd()), 1);
    return FALSE;
}

void ModelessDialog::FillFixtureList()
{
    WIN32_FIND_DATAW found{};
    const CString pattern = GetFixtureSearchPattern();
    HANDLE search = ::FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    // Without redrawing, the list box does not work out its scroll bar after
    // every one of thousands of entries.
    m_fixtureList.SendMessage(WM_SETREDRAW, FALSE, 0);
    do {
        // Every match is listed, folders whose names end in .smk included.
        ::PathStripPathW(found.cFileName);
        ::PathRemoveExtensionW(found.cFileName);
        m_fixtureList.AddString(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    m_fixtureList.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_fixtureList.Invalidate();
}

void ModelessDialog::OnSelectFixture()
{
    UpdateData(TRUE);
    const int selected = m_fixtureList.GetCurSel();
    if (selected == LB_ERR) return;
    CString baseName;
    m_fixtureList.GetText(selected, baseName);

    // The thumbnail, or an empty preview when there is none.
    HBITMAP thumbnail = nullptr;
    const CString thumbnailPath = GetThumbnailPath(baseName);
    if (::PathFileExistsW(thumbnailPath)) {
        CPngImage image;
        if (image.LoadFromFile(thumbnailPath)) thumbnail = image.Detach();
    }
    // The preview gives back the bitmap it held: ours, or its own copy of a
    // bitmap with alpha, in which case ours is freed as well.
    HBITMAP previous = m_preview.SetBitmap(thumbnail);
    if (previous) ::DeleteObject(previous);
    if (m_previewBitmap && m_previewBitmap != previous) ::DeleteObject(m_previewBitmap);
    m_previewBitmap = thumbnail;

    // The fixture file. Gone since the list was filled: the previous fixture
    // stays, and so does what the dialog shows of it.
    const CString fixturePath = GetFixtureFilePath(baseName);
    if (!::PathFileExistsW(fixturePath)) return;

    FixtureReadResult read = ReadFixtureFile(fixturePath);
    if (read.error == FixtureReadResult::Error::cannotOpen) {
        message_box(L"Open file error!", L"Korvo Error", this);
        return;
    }
    if (!read) {
        // What was read before the read stopped becomes the record, but it is
        // never placed; the controls keep showing the previous fixture.
        m_fixture = std::move(*read.partlyRead);
        m_fixtureComplete = false;
        message_box(read.Message(), L"Korvo Error", this);
        return;
    }
    m_fixture = std::move(*read.fixture);
    m_fixtureComplete = true;

    CString range;
    range.Format(L"%.3f <---> %.3f", m_fixture.rangeMin, m_fixture.rangeMax);
    SetDlgItemText(IDC_RANGE, range);
    SetDlgItemText(IDC_PART_NAME, m_fixture.GetPartName());
    if (CWnd* zOffsetEdit = GetDlgItem(IDC_ZOFFSET)) zOffsetEdit->EnableWindow(!m_fixture.zOffsetLocked);

    // The rotation and the check box stay as the user set them; the Z offset
    // is the fixture's.
    m_zOffset.SetValue(m_fixture.zOffset);
    UpdateData(FALSE);
}

void ModelessDialog::OnStoreValues() { UpdateData(TRUE); }

bool ModelessDialog::CanPlaceFixture() const { return m_fixtureComplete && !m_fixture.Components().empty(); }

void ModelessDialog::OnApply()
{
    UpdateData(TRUE);
    if (CanPlaceFixture() && PlaceFixture()) StartDynamicTransform();
}

void ModelessDialog::OnOK()
{
    if (!korvo::FocusIsOnControl(*this, IDOK)) {
        SendMessage(WM_NEXTDLGCTL, 0, 0);
        return;
    }
    UpdateData(TRUE);
    if (CanPlaceFixture() && PlaceFixture()) StartDynamicTransform();
    korvo::PostDialogDone(IDOK);
}

void ModelessDialog::OnCancel() { korvo::PostDialogDone(IDCANCEL); }

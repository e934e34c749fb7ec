// Rigdrop's merge dialog (see ModelessDialog.h). The placing itself is in
// Placement.cpp.
#include "rigdrop/ModelessDialog.h"

#include <shlwapi.h>

#include <array>
#include <optional>
#include <span>

#include "framework/AfxImages.h"
#include "framework/ErrorReport.h"
#include "hostapi/HostPart.h"
#include "hostapi/HostUi.h"
#include "library/DeviceName.h"
#include "library/FixtureFileAccess.h"
#include "library/LibrarySettings.h"
#include "plugin/EventLoop.h"
#include "rigdrop/placement/PngSize.h"
#include "rigdrop/placement/ZOffset.h"
#include "rigdrop/res/RigdropIds.h"

BEGIN_MESSAGE_MAP(ModelessDialog, MCDialog)
// WM_DESTROY goes to the host's UI dialog (the using-declaration in the
// class makes OnDestroy name UIDialog::OnDestroy).
ON_WM_DESTROY()
ON_LBN_SELCHANGE(IDC_FIXTURE_LIST, &ModelessDialog::OnSelectFixture)
ON_LBN_DBLCLK(IDC_FIXTURE_LIST, &ModelessDialog::OnDoubleClickFixture)
ON_EN_KILLFOCUS(IDC_ZOFFSET, &ModelessDialog::OnStoreValues)
ON_BN_CLICKED(IDC_APPLY, &ModelessDialog::OnApply)
ON_BN_CLICKED(IDC_START_DYNAMIC_XFORM, &ModelessDialog::OnStoreValues)
ON_EN_CHANGE(IDC_FILTER, &ModelessDialog::OnFilterChanged)
ON_CONTROL_RANGE(BN_CLICKED, IDC_ROTATION_0, IDC_ROTATION_270, &ModelessDialog::OnRotationChosen)
ON_BN_CLICKED(IDC_ONLY_HOLDING, &ModelessDialog::OnOnlyHoldingClicked)
ON_MESSAGE(WM_WAIT_FOR_HOLDS, &ModelessDialog::OnWaitForHolds)
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The size in the PNG header of the file at path, or nothing when the file
// cannot be read or is no PNG.
std::optional<PngSize> ReadPngFileSize(const CString& path)
{
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::array<unsigned char, kPngHeaderBytes> bytes{};
    DWORD read = 0;
    const BOOL readDone = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    if (!readDone) return std::nullopt;
    return ReadPngSize(std::span<const unsigned char>(bytes.data(), read));
}

} // namespace

ModelessDialog::ModelessDialog()
    : MCDialog(IDD_MODELESS_DIALOG, nullptr, -1, false, 1, true), m_zOffset(0.0, kLowestZOffset, kHighestZOffset, 3)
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
    // The stock is read before the first fixture is, for the line that says
    // whether it holds the stock.
    m_stock = CopyUsableStock(GroupsMachineGroup(nullptr));
    m_useMachineGroup = m_stock.has_value();
    if (CWnd* onlyHolding = GetDlgItem(IDC_ONLY_HOLDING)) onlyHolding->EnableWindow(m_useMachineGroup);
    // A library folder the platform cannot use lists nothing, so that
    // nothing is placed from it.
    const CString libraryProblem = GetLibraryDirectoryProblem();
    if (libraryProblem.IsEmpty())
        FillFixtureList();
    else
        message_box(libraryProblem, L"Korvo Error", this);
    UpdateData(FALSE);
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
    ShowHold();

    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_fixtureList.GetSafeHwnd()), 1);
    return FALSE;
}

void ModelessDialog::OnSelectFixture()
{
    StoreValues();
    const int selected = m_fixtureList.GetCurSel();
    if (selected == LB_ERR) return;
    CString baseName;
    m_fixtureList.GetText(selected, baseName);

    // Nothing of the previous fixture may stay: it would be placed while
    // another name is selected.
    m_fixture = Fixture();
    m_unreadable.Empty();
    m_noneShown = false;

    // A device name ("aux") opens the device, and a read from it blocks: neither
    // the fixture file nor its thumbnail is opened.
    if (IsWindowsDeviceName(baseName)) {
        ShowUnreadable(CString(L"The fixture ") + baseName +
                       L" cannot be read: its name is a Windows device name, not a file name.");
        return;
    }
    FixtureReadResult read = ReadFixtureFile(GetFixtureFilePath(baseName));
    if (!read) {
        ShowUnreadable(read.Message());
        return;
    }
    m_fixture = std::move(*read.fixture);
    ShowThumbnail(GetThumbnailPath(baseName));

    CString range;
    range.Format(L"%.3f <---> %.3f", m_fixture.rangeMin, m_fixture.rangeMax);
    SetDlgItemText(IDC_RANGE, range);
    SetDlgItemText(IDC_PART_NAME, m_fixture.GetPartName());
    if (CWnd* zOffsetEdit = GetDlgItem(IDC_ZOFFSET)) zOffsetEdit->EnableWindow(!m_fixture.zOffsetLocked);

    // The rotation and the check box stay as the user set them; the Z offset
    // is the fixture's, shown as the value that will be used: brought into
    // the field's limits, or as it is when it is no number (never placed).
    m_zOffset.SetValue(ZOffsetToUse(m_fixture.zOffset));
    UpdateData(FALSE);
    ShowHold();
}

void ModelessDialog::ShowThumbnail(const CString& path)
{
    HBITMAP thumbnail = nullptr;
    bool tooLarge = false;
    if (!path.IsEmpty() && ::PathFileExistsW(path)) {
        // The size comes from the header first: a picture of a few kilobytes
        // on disk can take gigabytes decoded. Only a PNG is decoded.
        const std::optional<PngSize> size = ReadPngFileSize(path);
        tooLarge = size && !FitsPreview(*size);
        CPngImage image;
        if (size && !tooLarge && image.LoadFromFile(path)) thumbnail = image.Detach();
    }
    // Too large: a note says so in the preview's place.
    m_preview.ShowWindow(tooLarge ? SW_HIDE : SW_SHOW);
    if (CWnd* note = GetDlgItem(IDC_PREVIEW_NOTE)) note->ShowWindow(tooLarge ? SW_SHOW : SW_HIDE);
    // The preview gives back the bitmap it held: ours, or its own copy of a
    // bitmap with alpha, in which case ours is freed as well.
    HBITMAP previous = m_preview.SetBitmap(thumbnail);
    if (previous) ::DeleteObject(previous);
    if (m_previewBitmap && m_previewBitmap != previous) ::DeleteObject(m_previewBitmap);
    m_previewBitmap = thumbnail;
    // A picture control without a bitmap paints nothing, not even its
    // background, so the previous picture would stay on screen: the dialog
    // repaints the control's area, at once.
    RECT area{};
    ::GetClientRect(m_preview.GetSafeHwnd(), &area);
    ::MapWindowPoints(m_preview.GetSafeHwnd(), GetSafeHwnd(), reinterpret_cast<POINT*>(&area), 2);
    ::RedrawWindow(GetSafeHwnd(), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void ModelessDialog::ShowUnreadable(const CString& why)
{
    m_unreadable = why;
    ShowWithoutRecord(L"cannot be read");
    message_box(why, L"Korvo Error", this);
}

void ModelessDialog::ShowWithoutRecord(const CString& rangeText)
{
    ShowThumbnail(CString());
    SetDlgItemText(IDC_RANGE, rangeText);
    SetDlgItemText(IDC_PART_NAME, L"");
    ClearZOffset();
    ShowHold();
}

void ModelessDialog::ClearZOffset()
{
    SetDlgItemText(IDC_ZOFFSET, L"");
    if (CWnd* zOffsetEdit = GetDlgItem(IDC_ZOFFSET)) zOffsetEdit->EnableWindow(FALSE);
}

void ModelessDialog::StoreValues()
{
    UpdateData(TRUE);
    // The data exchange writes the last Z offset back into the empty field.
    if (!m_unreadable.IsEmpty() || m_noneShown) ClearZOffset();
}

void ModelessDialog::OnStoreValues() { StoreValues(); }

bool ModelessDialog::CanPlaceFixture() const { return !m_fixture.Components().empty(); }

bool ModelessDialog::PlaceSelectedFixture()
{
    StoreValues();
    // Why was said in full when the entry was selected; a short reminder here.
    if (!m_unreadable.IsEmpty()) {
        message_box(L"The selected fixture cannot be read, so nothing was placed. Choose another fixture.",
                    L"Korvo Error", this);
        return false;
    }
    if (CanPlaceFixture() && PlaceFixture()) StartDynamicTransform();
    return true;
}

void ModelessDialog::OnApply() { PlaceSelectedFixture(); }

void ModelessDialog::OnOK()
{
    if (!korvo::FocusIsOnControl(*this, IDOK)) {
        SendMessage(WM_NEXTDLGCTL, 0, 0);
        return;
    }
    PlaceAndClose();
}

void ModelessDialog::OnDoubleClickFixture()
{
    if (m_fixtureList.GetCurSel() != LB_ERR) PlaceAndClose();
}

void ModelessDialog::PlaceAndClose()
{
    // An entry that cannot be read keeps the dialog open, so that another can be chosen.
    if (PlaceSelectedFixture()) korvo::PostDialogDone(IDOK);
}

void ModelessDialog::OnCancel() { korvo::PostDialogDone(IDCANCEL); }

// The authoring dialog (see ModelessDialog.h): construction, data exchange,
// the message map, start-up, title, enabling, the close path with its save
// question, tool tips and the colours of the placement buttons.
#include "rigwright/ModelessDialog.h"

#include <cfloat>

#include <shlwapi.h>
#include <uxtheme.h>

#include "framework/AfxImages.h"
#include "hostapi/HostGraphics.h"
#include "hostapi/HostUi.h"
#include "library/LibrarySettings.h"
#include "plugin/EventLoop.h"
#include "rigwright/HostSteps.h"
#include "rigwright/authoring/AuthoringRules.h"
#include "rigwright/res/RigwrightIds.h"

namespace {

// The window style of the tool bar: WS_CHILD | WS_VISIBLE | CBRS_GRIPPER |
// CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_TOOLTIPS |
// CBRS_SIZE_DYNAMIC; then its bar style without the window and border bits.
constexpr DWORD kToolBarStyle = 0x50402834;
// The bar style keeps CBRS_GRIPPER, CBRS_FLYBY, CBRS_TOOLTIPS and CBRS_SIZE_DYNAMIC from the
// window style above.
constexpr DWORD kToolBarBarStyle = 0x2034;

// Tool tips: LoadStringW's buffer, and the size of the notification's own.
constexpr int kToolTipBuffer = 512;
constexpr int kToolTipText = 80;

// Unsigned wrap-around tests both ends at once. An id below IDC_PLACEMENT_FIRST becomes a huge
// value, so only FIRST to FIRST+9 pass; FIRST+10 gives 10 and fails.
bool IsPlacementButton(int id) { return static_cast<unsigned>(id - IDC_PLACEMENT_FIRST) <= 9u; }

} // namespace

// The two tool tip ranges cover every id from 0 to 0xFFFF, so tool bar buttons and dialog controls
// alike get their text from OnToolTipText, in wide and narrow form.
BEGIN_MESSAGE_MAP(ModelessDialog, MCDialog)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_NOTIFY(LVN_ENDLABELEDITW, IDC_COMPONENT_LIST, &ModelessDialog::OnEndLabelEdit)
ON_EN_KILLFOCUS(IDC_RANGE_MIN, &ModelessDialog::OnRangeMinChanged)
ON_EN_KILLFOCUS(IDC_RANGE_MAX, &ModelessDialog::OnRangeMaxChanged)
ON_BN_CLICKED(IDC_PICK_POINT, &ModelessDialog::OnPickOrigin)
ON_EN_KILLFOCUS(IDC_POINT_X, &ModelessDialog::OnPointChanged)
ON_EN_KILLFOCUS(IDC_POINT_Y, &ModelessDialog::OnPointChanged)
ON_WM_CONTEXTMENU()
ON_NOTIFY(NM_CLICK, IDC_COMPONENT_LIST, &ModelessDialog::OnListClick)
ON_NOTIFY(NM_RCLICK, IDC_COMPONENT_LIST, &ModelessDialog::OnListClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_COMPONENT_LIST, &ModelessDialog::OnComponentChanged)
ON_BN_CLICKED(IDC_OPEN_PART, &ModelessDialog::OnOpenPart)
ON_COMMAND(ID_COMPONENT_ADD, &ModelessDialog::OnAddComponent)
ON_COMMAND(ID_FIXTURE_SAVE, &ModelessDialog::OnSaveFixture)
ON_COMMAND(ID_FIXTURE_NEW, &ModelessDialog::OnNewFixture)
ON_COMMAND(ID_COMPONENT_REMOVE, &ModelessDialog::OnRemoveComponent)
ON_COMMAND(ID_FIXTURE_OPEN, &ModelessDialog::OnOpenFixture)
ON_COMMAND(ID_FIXTURE_SAVE_AS, &ModelessDialog::OnSaveFixtureAs)
ON_COMMAND(ID_SETTINGS, &ModelessDialog::OnSettings)
ON_COMMAND(ID_FIXTURE_THUMBNAIL, &ModelessDialog::OnSaveThumbnail)
ON_BN_CLICKED(IDC_ZOFFSET_LOCK, &ModelessDialog::OnZOffsetLockClicked)
ON_EN_KILLFOCUS(IDC_ZOFFSET, &ModelessDialog::OnZOffsetChanged)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &ModelessDialog::OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &ModelessDialog::OnToolTipText)
END_MESSAGE_MAP()

ModelessDialog::ModelessDialog()
    : MCDialog(IDD_MODELESS_DIALOG, nullptr, -1, false, 1, true), m_rangeMin(0.0, 0.0, FLT_MAX, 3),
      m_rangeMax(0.0, 0.0, FLT_MAX, 3), m_zOffset(0.0, -1000.0, 1000.0, 3)
{
}

ModelessDialog::~ModelessDialog() = default;

void ModelessDialog::DoDataExchange(CDataExchange* pDX)
{
    MCDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLACEMENT_PICTURE, m_picture);
    DDX_Control(pDX, IDC_COMPONENT_LIST, m_componentList);
    DDX_ProcessEditReal(pDX, IDC_RANGE_MIN, m_rangeMin);
    DDX_ProcessEditReal(pDX, IDC_RANGE_MAX, m_rangeMax);
    DDX_ProcessEditReal(pDX, IDC_POINT_X, m_originX);
    DDX_ProcessEditReal(pDX, IDC_POINT_Y, m_originY);
    // m_placement is the index of the checked button counted from IDC_PLACEMENT_FIRST, so the
    // buttons must follow one another as one radio group. The default 5 checks the sixth.
    DDX_Radio(pDX, IDC_PLACEMENT_FIRST, m_placement);
    DDX_ProcessEditReal(pDX, IDC_ZOFFSET, m_zOffset);
    DDX_Control(pDX, IDC_ZOFFSET_LOCK, m_zOffsetLock);
}

void ModelessDialog::PostNcDestroy() { CWnd::PostNcDestroy(); }

BOOL ModelessDialog::OnInitDialog()
{
    MCDialog::OnInitDialog();

    // The tool bar along the top; its images come from m_main's resource scope.
    m_toolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR);
    m_toolBar.LoadToolBar(IDR_TOOLBAR);
    CPngImage toolBarImages;
    // Detach hands the bitmap to the tool bar, so the CPngImage going out of scope does not delete
    // it. When the PNG fails to load, SetBitmap is not called.
    if (toolBarImages.Load(IDP_TOOLBAR)) m_toolBar.SetBitmap(toolBarImages.Detach());
    m_toolBar.ShowWindow(SW_SHOW);
    m_toolBar.SetBarStyle(kToolBarBarStyle);
    // Places the tool bar, now styled, along the top of the client area.
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);

    m_originX.SetPrecision(3);
    m_originY.SetPrecision(3);
    m_originY.SetPostKillFocus(true);
    m_originX.SetPostKillFocus(true);
    m_rangeMin.SetPostKillFocus(true);
    m_rangeMax.SetPostKillFocus(true);

    // One column without heading, as wide as the list.
    CRect client;
    m_componentList.GetClientRect(&client);
    // The single column takes the list's whole client width at start-up, so each name fills its
    // row.
    m_componentList.InsertColumn(0, L"", LVCFMT_LEFT, client.Width());
    m_componentList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);

    get_view_matrix(1, m_viewMatrix);

    CPngImage placement;
    if (placement.Load(IDP_PLACEMENT)) m_picture.SetBitmap(placement.Detach());

    SetButtonImage(IDP_OPEN_PART, IDC_OPEN_PART);
    SetButtonImage(IDP_PICK_POINT, IDC_PICK_POINT);

    m_zOffsetLock.LoadBitmaps(korvo::PluginResourceModule());
    m_zOffsetLock.SetCheck(BST_UNCHECKED);

    // Without visual styles the placement buttons draw only their circles,
    // on the picture (see OnCtlColor).
    for (int id = IDC_PLACEMENT_FIRST; id <= IDC_PLACEMENT_LAST; ++id)
        ::SetWindowTheme(::GetDlgItem(m_hWnd, id), L"", L"");

    // The name is taken and the component controls are disabled before UpdateData(FALSE) writes
    // the members' start values into the controls. No component exists yet.
    TakeNameFromCurrentPart();
    EnableComponentControls(false);
    UpdateData(FALSE);
    // Without this the dialog receives no TTN_NEEDTEXT notifications for its controls.
    EnableToolTips(TRUE);

    // A library folder the platform cannot use is said at once, not met at the first save.
    const CString libraryProblem = GetLibraryDirectoryProblem();
    if (!libraryProblem.IsEmpty()) message_box(libraryProblem, L"Korvo Error", this);
    return TRUE;
}

void ModelessDialog::SetButtonImage(int pngId, int buttonId)
{
    korvo::ResourceScope scope;
    CPngImage image;
    // The scope makes the plug-in's module the one Load searches. On failure the button gets no
    // image and nothing is reported.
    if (image.Load(static_cast<UINT>(pngId)))
        SendDlgItemMessage(buttonId, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image.Detach()));
}

void ModelessDialog::TakeNameFromCurrentPart()
{
    wchar_t name[MAX_PATH] = {};
    // lstrcpynW cuts an over-long name at MAX_PATH - 1 characters and always terminates it. Only
    // the file name without its last extension is kept, so a part ending in \vise.part names the
    // fixture vise.
    lstrcpynW(name, geo_filename, MAX_PATH);
    ::PathStripPathW(name);
    ::PathRemoveExtensionW(name);
    m_fixture.name = name;
    m_fixture.partName = name;
    SetDlgItemText(IDC_PART_NAME, name);
    UpdateWindowTitle();
}

void ModelessDialog::UpdateWindowTitle()
{
    // The scope lets AfxLoadString find IDS_FIXTURE_TYPE in the plug-in's module.
    korvo::ResourceScope scope;
    CString typeText;
    AfxLoadString(IDS_FIXTURE_TYPE, typeText);
    SetWindowText(MakeWindowTitle(typeText, m_fixture.name));
}

void ModelessDialog::EnableComponentControls(bool enable)
{
    for (int id : {IDC_PICK_POINT, IDC_POINT_X, IDC_POINT_Y}) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
    for (int id = IDC_PLACEMENT_FIRST; id <= IDC_PLACEMENT_LAST; ++id) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
    // Tool bar buttons are addressed by their command ids. Nothing here looks at the list, so
    // callers decide when a component counts as current.
    for (UINT command : {ID_FIXTURE_SAVE, ID_FIXTURE_SAVE_AS, ID_COMPONENT_REMOVE})
        m_toolBar.SendMessage(TB_ENABLEBUTTON, command, MAKELPARAM(enable ? TRUE : FALSE, 0));
}

int ModelessDialog::PromptSaveChanges()
{
    // A saved fixture, or one without components, has nothing to lose: no question is asked and
    // the result is 0.
    if (m_saved || m_fixture.Components().empty()) return 0;
    short answer = 0;
    {
        korvo::ResourceScope scope;
        CString question;
        AfxLoadString(IDS_SAVE_QUESTION, question);
        // The question's %s placeholders get the fixture name, and the window title becomes the
        // box's caption. Any answer but yes is returned unchanged.
        answer = message_box_yes_no_cancel(ReplacePlaceholder(question, m_fixture.name), GetWindowText(), 2, nullptr);
    }
    if (answer == 1) {
        // A yes always goes through the file dialog, whatever SaveFixture would otherwise choose.
        m_askFileName = true;
        // A yes whose save did not happen (file dialog cancelled, file not
        // written) keeps the changes: the caller stops, as after cancel.
        if (!SaveFixture()) return -1;
    }
    return answer;
}

void ModelessDialog::OnOK()
{
    if (!korvo::FocusIsOnControl(*this, IDOK)) {
        SendMessage(WM_NEXTDLGCTL, 0, 0);
        return;
    }
    // This first pulls the edits into the members, so a save answered yes writes what is on
    // screen.
    UpdateData(TRUE);
    if (PromptSaveChanges() == -1) return;
    korvo::PostDialogDone(IDOK);
}

void ModelessDialog::OnCancel()
{
    // Unlike OnOK, no UpdateData(TRUE) runs here, so the question and any save work on the values
    // the members already hold.
    if (PromptSaveChanges() == -1) return;
    korvo::PostDialogDone(IDCANCEL);
}

void ModelessDialog::OnDestroy()
{
    // The host-side cleanup runs while the window still exists, before the base class's OnDestroy.
    GrTemp_RemoveAll();
    rigwright::ClearSelection();
    UIDialog::OnDestroy();
}

HBRUSH ModelessDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = UIDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (!IsPlacementButton(pWnd->GetDlgCtrlID())) return brush;
    // The picture shows through around the placement buttons' circles.
    pDC->SetBkMode(TRANSPARENT);
    // This relies on the placement buttons being unthemed (see OnInitDialog), so that they ask the
    // dialog for their colours.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL ModelessDialog::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    // Returning FALSE leaves the notification to the next handler. The dialog supplies text only
    // when there is no routing frame.
    if (GetRoutingFrame_()) return FALSE;
    const bool narrow = header->code == TTN_NEEDTEXTA;
    auto* wideInfo = reinterpret_cast<NMTTDISPINFOW*>(header);
    auto* narrowInfo = reinterpret_cast<NMTTDISPINFOA*>(header);
    UINT_PTR id = header->idFrom;
    // With TTF_IDISHWND set, idFrom holds the control's window handle, so it is turned into the
    // control id before the string lookup.
    if ((narrow ? narrowInfo->uFlags : wideInfo->uFlags) & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));

    wchar_t text[kToolTipBuffer] = {};
    // The string resource with the same number as the control or command is the tip. An id without
    // a string gives no tip.
    if (::LoadStringW(korvo::PluginResourceModule(), static_cast<UINT>(id), text, kToolTipBuffer) <= 0) return FALSE;
    if (narrow) {
        if (!::WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, narrowInfo->szText, kToolTipText, nullptr, nullptr))
            narrowInfo->szText[kToolTipText - 1] = '\0'; // too long: cut, but never unterminated
    } else {
        // lstrcpynW stops at 79 characters plus the terminator, the size of szText.
        lstrcpynW(wideInfo->szText, text, kToolTipText);
    }
    *result = 0;
    ::SetWindowPos(header->hwndFrom, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // The tip window was raised to the top of the Z order without moving, sizing or activating it.
    // TRUE marks the notification as handled.
    return TRUE;
}

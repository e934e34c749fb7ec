// The host's dialog bases: CBCGPDialog, UIDialog, MCDialog.
#include "hostapi/HostDialogs.h"

#include "simhost/dll/HostState.h"

// --- CBCGPDialog --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBCGPDialog, CDialog)

BEGIN_MESSAGE_MAP(CBCGPDialog, CDialog)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CBCGPDialog::CBCGPDialog() = default;
// Passes the template ID and parent straight to CDialog; the default constructor above leaves both
// for a later Create.
CBCGPDialog::CBCGPDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}
CBCGPDialog::~CBCGPDialog() = default;

// Create, DoModal, DestroyWindow and OnDestroy each forward unchanged to CDialog and add no
// behaviour of their own.
BOOL CBCGPDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return CDialog::Create(nIDTemplate, pParentWnd); }
INT_PTR CBCGPDialog::DoModal() { return CDialog::DoModal(); }
BOOL CBCGPDialog::DestroyWindow() { return CDialog::DestroyWindow(); }
void CBCGPDialog::OnDestroy() { CDialog::OnDestroy(); }

// The tool kit paints dialogs in the system's dialog colours.
HBRUSH CBCGPDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The brush, and any text or background colour set on pDC, come from CDialog unchanged.
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// --- UIDialog -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(UIDialog, CBCGPDialog)

BEGIN_MESSAGE_MAP(UIDialog, CBCGPDialog)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

UIDialog::UIDialog() = default;
// UIDialog keeps the same chain one level down: each of its members forwards to CBCGPDialog with
// the same arguments.
UIDialog::UIDialog(UINT nIDTemplate, CWnd* pParentWnd) : CBCGPDialog(nIDTemplate, pParentWnd) {}
UIDialog::~UIDialog() = default;

// OK and Cancel end the dialog exactly as the base classes do; no data is checked or changed here.
BOOL UIDialog::OnInitDialog() { return CBCGPDialog::OnInitDialog(); }
void UIDialog::OnOK() { CBCGPDialog::OnOK(); }
void UIDialog::OnCancel() { CBCGPDialog::OnCancel(); }
void UIDialog::OnDestroy() { CBCGPDialog::OnDestroy(); }

HBRUSH UIDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The colour handler forwards, so the painting rule above holds for UIDialog too.
    return CBCGPDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// --- MCDialog -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(MCDialog, UIDialog)

BEGIN_MESSAGE_MAP(MCDialog, UIDialog)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

MCDialog::MCDialog(UINT nIDTemplate, CWnd* pParentWnd, int helpId, bool resizable, int placement, bool topMost)
    : UIDialog(nIDTemplate, pParentWnd), m_helpId(helpId), m_resizable(resizable), m_placement(placement),
      m_topMost(topMost)
{
}

MCDialog::~MCDialog() = default;

// Creates the window first, then in order widens its frame, sets its owner and moves it; only a
// failed creation returns FALSE.
BOOL MCDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    // On failure nothing else is touched, so no style or position change reaches a window that
    // does not exist.
    if (!UIDialog::Create(nIDTemplate, pParentWnd)) return FALSE;
    // The template's own style is read and kept; only the sizing border is added after creation.
    if (m_resizable) {
        LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style | WS_THICKFRAME);
    }
    // The main window is null until simhost.exe sets it, and IsWindow rejects a handle that no
    // longer names a window.
    HWND main = simhost::MainWindow();
    // A top-most dialog with no parent of its own gets the main window as its owner, so Windows
    // keeps it above that window in the z order.
    if (m_topMost && !pParentWnd && main && ::IsWindow(main))
        ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
    // Placement 0 or 1 leaves the position Create gave; any other value centres the dialog on the
    // main window's frame.
    if (m_placement != 0 && m_placement != 1 && main && ::IsWindow(main)) {
        RECT frame{}, own{};
        ::GetWindowRect(main, &frame);
        ::GetWindowRect(m_hWnd, &own);
        // Example: frame left 100 and right 900 with a dialog 300 wide gives x = 100 + (800 - 300)
        // / 2 = 350; a dialog wider than the frame gets a negative offset and overhangs both sides
        // equally.
        int x = frame.left + ((frame.right - frame.left) - (own.right - own.left)) / 2;
        int y = frame.top + ((frame.bottom - frame.top) - (own.bottom - own.top)) / 2;
        ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Failures of GetWindowRect or SetWindowPos are not checked, so the result reflects only the
    // creation.
    return TRUE;
}

BOOL MCDialog::DestroyWindow() { return UIDialog::DestroyWindow(); }
BOOL MCDialog::OnInitDialog() { return UIDialog::OnInitDialog(); }
void MCDialog::DoDataExchange(CDataExchange* pDX) { UIDialog::DoDataExchange(pDX); }
void MCDialog::OnOK() { UIDialog::OnOK(); }
void MCDialog::OnCancel() { UIDialog::OnCancel(); }
void MCDialog::OnDestroy() { UIDialog::OnDestroy(); }

HBRUSH MCDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) { return UIDialog::OnCtlColor(pDC, pWnd, nCtlColor); }

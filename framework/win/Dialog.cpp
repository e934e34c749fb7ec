// CDialog: modeless and modal dialogs, the dialog manager's keys, and dialog
// data exchange.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "framework/AfxWin.h"
#include "framework/ErrorReport.h"
#include "framework/win/WndInternal.h"

namespace {

// The dialog whose window is being made: the first message that its window
// sends to AfxDlgProc attaches the window to it.
CDialog* g_pDlgInit = nullptr;

// The dialogs of ours that have a window, oldest first.
std::vector<CDialog*>& OpenDialogs()
{
    static std::vector<CDialog*> dialogs;
    return dialogs;
}

void Forget(CDialog* pDlg)
{
    auto& dialogs = OpenDialogs();
    // Removes every copy, and does nothing when the dialog is absent. DestroyWindow, WM_NCDESTROY
    // and the destructor may therefore each call it.
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), pDlg), dialogs.end());
}

void InitCommonControlsOnce()
{
    // The common control classes are registered once, before the first template that may name them
    // is created.
    static bool done = false;
    if (done) return;
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    done = true;
}

LPCDLGTEMPLATEW FindTemplate(HINSTANCE hInst, LPCWSTR name)
{
    HRSRC resource = ::FindResourceW(hInst, name, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    if (!resource) return nullptr;
    HGLOBAL loaded = ::LoadResource(hInst, resource);
    return loaded ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
}

} // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a window with no permanent CWnd yet is claimed, so messages of an attached dialog pass
    // straight through here.
    if (g_pDlgInit && !CWnd::FromHandlePermanent(hWnd)) {
        CDialog* pDlg = g_pDlgInit;
        // Cleared before attaching, so that no other window made meanwhile claims the same object.
        g_pDlgInit = nullptr;
        bool attached = false;
        try {
            attached = pDlg->SubclassWindow(hWnd);
            if (attached) OpenDialogs().push_back(pDlg);
        } catch (...) {
            // No exception leaves this callback into the dialog manager; it is reported instead.
            AfxReportCurrentException();
        }
        // From now on the window's messages come through AfxWndProc; this
        // one arrived before, so it is handed over here.
        if (attached && message == WM_INITDIALOG) return afx_internal::CallWndProc(pDlg, hWnd, message, wParam, lParam);
    }
    return FALSE; // the dialog manager's default
}

BOOL AfxPreTranslateDialogMessage(MSG* pMsg)
{
    if (!pMsg || !pMsg->hwnd) return FALSE;
    std::vector<CDialog*> dialogs = OpenDialogs(); // a handler may open or close dialogs
    // Newest first, so a nested dialog gets its keys before the dialog that opened it. The first
    // dialog that contains the target window decides.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        CDialog* pDlg = *it;
        auto& open = OpenDialogs();
        if (std::find(open.begin(), open.end(), pDlg) == open.end()) continue;
        HWND hDlg = pDlg->m_hWnd;
        // The message must be for the dialog itself or for a window inside it.
        if (!hDlg || (pMsg->hwnd != hDlg && !::IsChild(hDlg, pMsg->hwnd))) continue;
        try {
            return pDlg->PreTranslateMessage(pMsg);
        } catch (...) {
            AfxReportCurrentException();
            // A message whose handler threw counts as handled, so it is not dispatched as well.
            return TRUE;
        }
    }
    return FALSE;
}

// --- CDialog ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

// The object leaves the open list, so the key filter never reaches it after destruction.
CDialog::~CDialog() { Forget(this); }

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    // A null parent keeps the one given to the constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATEW dialogTemplate = FindTemplate(hInst, m_lpszTemplateName);
    if (!dialogTemplate) return FALSE;
    return CreateIndirect(dialogTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    // A dialog that already has a window cannot be created again.
    if (m_hWnd || !lpDialogTemplate) return FALSE;
    if (!hInst) hInst = AfxGetResourceHandle();
    InitCommonControlsOnce();
    CDialog* saved = g_pDlgInit;
    // AfxDlgProc attaches the window while CreateDialogIndirectParamW is still running. The
    // earlier pending value is put back afterwards.
    g_pDlgInit = this;
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpDialogTemplate, afx_internal::HwndOf(pParentWnd), &AfxDlgProc,
                                             reinterpret_cast<LPARAM>(this));
    g_pDlgInit = saved;
    // Success needs both a window and AfxDlgProc's attaching it to this object.
    return hWnd != nullptr && m_hWnd == hWnd;
}

INT_PTR CDialog::DoModal()
{
    // -1 when the dialog already has a window or its template is missing.
    if (m_hWnd) return -1;
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATEW dialogTemplate = FindTemplate(hInst, m_lpszTemplateName);
    if (!dialogTemplate) return -1;

    // Without a parent the dialog is owned by the active window's top level
    // window (the host's), which stays disabled while the dialog runs.
    HWND hOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    if (hOwner)
        if (HWND root = ::GetAncestor(hOwner, GA_ROOT)) hOwner = root;
    // The guard re-enables the owner on every way out, exceptions included. It does so only if the
    // owner was enabled before, so an owner that was already disabled stays disabled.
    struct OwnerGuard {
        HWND hOwner;
        bool reenable;
        ~OwnerGuard()
        {
            if (reenable) ::EnableWindow(hOwner, TRUE);
        }
    } guard{hOwner, hOwner && ::IsWindowEnabled(hOwner)};
    if (guard.reenable) ::EnableWindow(hOwner, FALSE);

    m_bModal = true;
    m_bEndModal = false;
    // Reset before creation because OnInitDialog may call EndDialog; the test below then skips the
    // loop.
    m_nModalResult = -1;
    BOOL created = CreateIndirect(dialogTemplate, CWnd::FromHandle(hOwner), hInst);
    if (created && !m_bEndModal) {
        ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        MSG msg;
        while (!m_bEndModal && ::IsWindow(m_hWnd)) {
            // With no message waiting, AfxDeleteTempMap runs and the thread sleeps until a message
            // arrives.
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                AfxDeleteTempMap();
                ::WaitMessage();
                continue;
            }
            // GetMessageW gives 0 for WM_QUIT and -1 on error; both end the loop.
            if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
                // The program is ending: leave the message for the loops further out.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_nModalResult = -1;
                break;
            }
            // Keys go to the open dialogs first; only what they leave is translated and
            // dispatched.
            if (!AfxPreTranslateDialogMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }
    // The dialog is hidden without activating anything before the owner is enabled and made
    // active, so activation returns to the owner.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (guard.reenable) {
        ::EnableWindow(hOwner, TRUE);
        // Cleared so that the guard does not enable the owner a second time.
        guard.reenable = false;
    }
    if (hOwner && ::IsWindow(hOwner)) ::SetActiveWindow(hOwner);
    // Destroying also drops the dialog from the open list.
    DestroyWindow();
    m_bModal = false;
    // The value given to EndDialog, or -1 when creation failed or WM_QUIT ended the loop.
    return created ? m_nModalResult : -1;
}

void CDialog::EndDialog(int nResult)
{
    if (m_bModal) {
        m_nModalResult = nResult;
        m_bEndModal = true;
        // The loop may be asleep in WaitMessage. The posted WM_NULL wakes it so it tests
        // m_bEndModal again.
        if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0); // wakes the modal loop
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, nResult); // a modeless dialog is only hidden
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    // A value the user must correct has been pointed out already; the
    // members from the failed control on keep their values.
    if (!dx.GetError().IsEmpty()) AfxReportError(dx.GetError());
    // TRUE only when no control failed, whether or not an error text was reported.
    return !dx.Failed();
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // lParam 1 marks wParam as a window handle. The dialog manager then moves the focus and
    // updates the default button.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(afx_internal::HwndOf(pWndCtrl)), 1);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (!m_hWnd) return FALSE;
    // IsDialogMessageW handles Tab, the arrow keys, Enter and Esc for the dialog's controls.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_INITDIALOG) {
        *pResult = OnInitDialog();
        return TRUE;
    }
    // This also covers windows destroyed by ::DestroyWindow or together with their parent, which
    // bypass CDialog::DestroyWindow.
    if (message == WM_NCDESTROY) Forget(this);
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CDialog::DestroyWindow()
{
    Forget(this);
    return CWnd::DestroyWindow();
}

// --- dialog data exchange --------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC) noexcept
{
    // After a failure, every later control is skipped.
    if (m_bFailed) return nullptr;
    HWND hWnd = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (!hWnd) {
        wchar_t error[80];
        std::swprintf(error, 80, L"The dialog has no control with the id %d.", nIDC);
        FailWithError(error);
        return nullptr;
    }
    // Remembered so that Fail can put the focus back on the control that was just read.
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) noexcept
{
    HWND hWnd = PrepareCtrl(nIDC);
    if (hWnd) m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail() noexcept
{
    m_bFailed = TRUE;
    // Only while saving: the failed control gets the focus and, for an edit control, all its text
    // is selected.
    if (m_bSaveAndValidate && m_idLastControl) {
        if (HWND hWnd = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), m_idLastControl)) {
            ::SendMessageW(m_pDlgWnd->GetSafeHwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWnd), 1);
            if (m_bEditLastControl) ::SendMessageW(hWnd, EM_SETSEL, 0, -1);
        }
    }
}

void CDataExchange::FailWithError(LPCWSTR error) noexcept
{
    m_bFailed = TRUE;
    try {
        // Only the first error text is kept.
        if (m_error.IsEmpty()) m_error = error;
    } catch (...) {
        // No memory for the words: the exchange fails all the same.
    }
}

namespace {

// Nothing thrown leaves an exported exchange function into the dialog's
// DoDataExchange, which is another module's: it fails the exchange instead.
template <typename Body>
void Guarded(CDataExchange* pDX, Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        AfxUseCurrentExceptionText([pDX](LPCWSTR text) noexcept { pDX->FailWithError(text); });
    }
}

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Once bound, later exchanges neither look up nor rebind the control.
    if (rControl.m_hWnd) return; // bound once, by the first exchange
    Guarded(pDX, [&] {
        HWND hWnd = pDX->PrepareCtrl(nIDC);
        // A failed SubclassWindow is reported as the control being bound to another object.
        if (!hWnd || rControl.SubclassWindow(hWnd)) return;
        wchar_t error[80];
        std::swprintf(error, 80, L"The control with the id %d is already bound to another object.", nIDC);
        pDX->FailWithError(error);
    });
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hFirst = pDX->PrepareCtrl(nIDC);
    if (!hFirst) return;
    // -1 when no button in the group is checked.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    // Walks the following siblings until the next WS_GROUP control, counting radio buttons in that
    // order and skipping other controls. Example: three radio buttons with a label without
    // WS_GROUP between them, the third checked, give 2.
    for (HWND hWnd = hFirst; hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        if (hWnd != hFirst && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_GROUP)) break; // the next group
        if (!(::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageW(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageW(hWnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!hWnd) return;
    // The BST_ value is stored as it is: 0, 1, or 2 for indeterminate.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(hWnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(hWnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

namespace {

CString ControlText(HWND hWnd)
{
    int length = ::GetWindowTextLengthW(hWnd);
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    // One more unit for the terminator. copied may be less than length, which is only an upper
    // bound.
    int copied = ::GetWindowTextW(hWnd, buffer.data(), length + 1);
    return CString(buffer.c_str(), copied);
}

// The user is told what to correct, and the exchange fails.
void FailWith(CDataExchange* pDX, LPCWSTR message)
{
    // The box is shown first; Fail then moves the focus to the control whose value was wrong.
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    Guarded(pDX, [&] {
        HWND hWnd = pDX->PrepareEditCtrl(nIDC);
        if (!hWnd) return;
        if (pDX->m_bSaveAndValidate)
            value = ControlText(hWnd);
        else
            ::SetWindowTextW(hWnd, value);
    });
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    Guarded(pDX, [&] {
        HWND hWnd = pDX->PrepareEditCtrl(nIDC);
        if (!hWnd) return;
        if (!pDX->m_bSaveAndValidate) {
            ::SetWindowTextW(hWnd, std::to_wstring(value).c_str());
            return;
        }
        CString text = ControlText(hWnd);
        text.Trim();
        wchar_t* end = nullptr;
        errno = 0;
        // Example: " 42 " trims to "42" and gives 42. "4x" leaves end at 'x', and "" fails the
        // empty test; both ask for an integer again.
        long parsed = std::wcstol(text.GetString(), &end, 10);
        if (text.IsEmpty() || *end != L'\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
            FailWith(pDX, L"Please enter an integer.");
        else
            value = static_cast<int>(parsed);
    });
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    Guarded(pDX, [&] {
        HWND hWnd = pDX->PrepareEditCtrl(nIDC);
        if (!hWnd) return;
        if (!pDX->m_bSaveAndValidate) {
            wchar_t buffer[64];
            // %.15g writes at most 15 significant digits, so 0.1 shows as 0.1 rather than its full
            // binary expansion.
            std::swprintf(buffer, 64, L"%.15g", value);
            ::SetWindowTextW(hWnd, buffer);
            return;
        }
        CString text = ControlText(hWnd);
        text.Trim();
        wchar_t* end = nullptr;
        errno = 0;
        double parsed = std::wcstod(text.GetString(), &end);
        // Trailing text and overflow fail as they do for integers; "1e999" sets ERANGE.
        if (text.IsEmpty() || *end != L'\0' || errno == ERANGE)
            FailWith(pDX, L"Please enter a number.");
        else
            value = parsed;
    });
}

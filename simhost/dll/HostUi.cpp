// The host's message boxes, dialog suspension and main window.
#include "hostapi/HostUi.h"

#include <vector>

#include "framework/PromptSeam.h"
#include "simhost/HostControl.h"
#include "simhost/dll/HostState.h"

namespace {

// Set only by HostSetMainWindow and read by simhost::MainWindow and get_MainFrame; null until
// simhost.exe sets it.
HWND g_mainWindow = nullptr;
// Counts every suspend and resume call, including those that fail, and is never reset here.
int g_suspendCalls = 0;

HWND OwnerWindow(CWnd* owner) { return owner ? owner->GetSafeHwnd() : nullptr; }

// The windows that the host suspended and hid (so that resuming shows them).
struct Suspended {
    HWND window;
    bool hidden;
};
// A function-local static is built on first use, so no other file's static initialisation can
// reach it before it exists.
std::vector<Suspended>& SuspendedWindows()
{
    static std::vector<Suspended> windows;
    return windows;
}

} // namespace

namespace simhost {
HWND MainWindow() { return g_mainWindow; }
} // namespace simhost

void HostSetMainWindow(HWND window) { g_mainWindow = window; }
int HostSuspendCount() { return g_suspendCalls; }
bool HostHasSuspendedWindow() { return !SuspendedWindows().empty(); }

// CWnd::FromHandle may give a temporary MFC object, which the temporary map clean-up deletes, so
// callers should not keep the pointer.
CWnd* get_MainFrame() { return g_mainWindow ? CWnd::FromHandle(g_mainWindow) : nullptr; }

// Null text or caption becomes an empty string, and the result is IDOK whatever the prompt
// answered.
int message_box(const wchar_t* text, const wchar_t* caption, CWnd* owner)
{
    try {
        PromptRequest request;
        request.kind = PromptKind::MessageBox;
        request.text = text ? text : L"";
        request.caption = caption ? caption : L"";
        request.buttons = MB_OK | MB_ICONEXCLAMATION;
        request.owner = OwnerWindow(owner);
        AfxPrompt(request);
    } catch (...) {
        // Nothing was shown; the caller goes on as after OK.
    }
    return IDOK;
}

short message_box_yes_no_cancel(const wchar_t* text, const wchar_t* caption, short defaultButton, CWnd* owner)
{
    try {
        PromptRequest request;
        request.kind = PromptKind::MessageBox;
        request.text = text ? text : L"";
        request.caption = caption ? caption : L"";
        // defaultButton 2 or 3 picks that button as default; any other value picks Yes.
        UINT defaultFlag = defaultButton == 2 ? MB_DEFBUTTON2 : defaultButton == 3 ? MB_DEFBUTTON3 : MB_DEFBUTTON1;
        request.buttons = MB_YESNOCANCEL | MB_ICONQUESTION | defaultFlag;
        request.owner = OwnerWindow(owner);
        // Yes gives 1 and No gives 0; Cancel, closing the box or any other answer gives -1.
        switch (AfxPrompt(request).button) {
        case IDYES: return 1;
        case IDNO: return 0;
        default: return -1;
        }
    } catch (...) {
        return -1; // as Cancel
    }
}

BOOL AfxSuspendThisWindow(CWnd* window, int hide, int /*reason*/, void* /*data*/)
{
    ++g_suspendCalls;
    HWND hWnd = window ? window->GetSafeHwnd() : nullptr;
    if (!hWnd || !::IsWindow(hWnd)) return FALSE;
    // A hide request for a window that is already invisible records hidden as false, so resuming
    // will not show a window that this call did not hide.
    bool hidden = hide != 0 && ::IsWindowVisible(hWnd);
    try {
        // Noted before the window changes, so that a failure leaves it as it was.
        auto& windows = SuspendedWindows();
        // Any earlier record for the same window is dropped, so each window appears in the list at
        // most once.
        std::erase_if(windows, [hWnd](const Suspended& s) { return s.window == hWnd; });
        windows.push_back({hWnd, hidden});
    } catch (...) {
        return FALSE;
    }
    ::EnableWindow(hWnd, FALSE);
    if (hidden) ::ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

BOOL AfxResumeThisWindow(CWnd* window, int showCommand)
{
    ++g_suspendCalls;
    HWND hWnd = window ? window->GetSafeHwnd() : nullptr;
    auto& windows = SuspendedWindows();
    bool hidden = false;
    // The record is removed before the window is checked, so entries for destroyed windows are
    // still cleared; a window with no record counts as not hidden.
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (it->window == hWnd) {
            hidden = it->hidden;
            windows.erase(it);
            break;
        }
    }
    if (!hWnd || !::IsWindow(hWnd)) return FALSE;
    ::EnableWindow(hWnd, TRUE);
    // showCommand is used only when the suspend hid the window; otherwise it is only enabled
    // again.
    if (hidden) ::ShowWindow(hWnd, showCommand);
    return TRUE;
}

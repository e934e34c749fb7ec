// get_event: the host's event wait, and the controls with which simhost.exe
// drives it (HostControl.h).
#include <utility>

#include "framework/ErrorReport.h"
#include "hostapi/HostEvents.h"
#include "hostapi/HostMessages.h"
#include "simhost/HostControl.h"

namespace {

// How long the wait sleeps when nothing arrives before it calls the idle hook
// again, in milliseconds.
constexpr DWORD kIdleIntervalMs = 10;

struct IdleHook {
    void (*hook)(void* context) = nullptr;
    void* context = nullptr;
} g_idleHook;

bool g_endWait = false;
bool g_inIdleHook = false;

// Runs the idle hook once; a hook that waits for events itself does not get
// called again from inside (the scenario's steps stay in order).
void RunIdleHook()
{
    if (g_inIdleHook || !g_idleHook.hook) return;
    g_inIdleHook = true;
    // A copy: the hook may replace itself.
    const IdleHook idle = g_idleHook;
    try {
        idle.hook(idle.context);
    } catch (...) {
        AfxReportCurrentException();
    }
    g_inIdleHook = false;
}

bool TakeEndWait() { return std::exchange(g_endWait, false); }

} // namespace

void HostSetIdleHook(void (*hook)(void* context), void* context) { g_idleHook = {hook, context}; }
void HostEndWait() { g_endWait = true; }

int get_event(const wchar_t* /*prompt*/, MCEvent* event, int mask, int /*options*/, short /*cursor*/, bool* picked)
{
    if (picked) *picked = false;
    if (event) *event = MCEvent{};
    MSG msg;
    for (;;) {
        if (TakeEndWait()) return 1;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The host is closing: leave the message for the loops further out.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return 1;
            }
            if (msg.hwnd == nullptr && msg.message == WM_DIALOG_DONE) {
                if (!(mask & MC_EVENT_DIALOG_DONE)) continue;
                if (event) {
                    event->kind = MC_EVENT_DIALOG_DONE;
                    event->code = static_cast<std::int32_t>(msg.wParam);
                }
                return 0;
            }
            if (!AfxPreTranslateDialogMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (TakeEndWait()) return 1;
        }
        AfxDeleteTempMap();
        RunIdleHook();
        if (TakeEndWait()) return 1;
        // The hook may have posted messages: look again before sleeping.
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) continue;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, kIdleIntervalMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

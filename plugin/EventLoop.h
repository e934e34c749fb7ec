#pragma once
// How a plug-in runs its one modeless dialog: m_main's body and the host event
// loop that drives the dialog until it posts WM_DIALOG_DONE.
#include "framework/ErrorReport.h"
#include "hostapi/HostDialogs.h"
#include "hostapi/HostEvents.h"
#include "hostapi/HostMessages.h"
#include "plugin/PluginModule.h"
#include "plugin/ResourceScope.h"

namespace korvo {

// The dialog template of both plug-ins' modeless dialog.
constexpr UINT kModelessDialogTemplate = 29000;

// Waits on the host's get_event until the dialog is done: returns IDOK when
// a kind-512 event with code IDOK arrives, IDCANCEL for code IDCANCEL or when
// the host ends the wait. Other events and codes go on waiting.
int RunHostEventLoop();

// Creates the plug-in's dialog (in this function's automatic storage) from
// template 29000 with no parent through the host's dialog base, which makes
// the host's main window its owner (so that it stays above that window),
// shows it, runs the host event loop, then destroys the window and the
// object. Returns IDOK (1) or IDCANCEL (2).
template <class Dialog>
int RunModelessDialog()
{
    Dialog dialog;
    dialog.MCDialog::Create(kModelessDialogTemplate, nullptr);
    dialog.ShowWindow(SW_SHOW);
    int result = RunHostEventLoop();
    dialog.MCDialog::DestroyWindow();
    return result;
}

// The body of m_main: runs the dialog inside a ResourceScope and returns
// 0x80000000 whatever happens. Nothing thrown leaves it: it is reported
// ("Korvo Error") and the host goes on.
template <class Dialog>
int PluginMain() noexcept
{
    try {
        ResourceScope scope;
        RunModelessDialog<Dialog>();
    } catch (...) {
        AfxReportCurrentException();
    }
    return kMainResult;
}

} // namespace korvo

namespace korvo {

// Ends the event loop: posts WM_DIALOG_DONE with code (IDOK or IDCANCEL) to
// the thread's queue.
void PostDialogDone(int code);

// Whether the keyboard focus is on the dialog's control nIDC. The plug-ins'
// OnOK closes only when it is on the OK button.
bool FocusIsOnControl(const CWnd& dialog, int nIDC);

} // namespace korvo

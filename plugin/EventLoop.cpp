// The host event loop that drives a plug-in's modeless dialog.
#include "plugin/EventLoop.h"

namespace korvo {

int RunHostEventLoop()
{
    int result = IDCANCEL;
    for (;;) {
        bool picked = false;
        MCEvent event;
        if (get_event(nullptr, &event, MC_EVENT_DIALOG_DONE, 0, 0, &picked) != 0) break; // the host ended the wait
        if (event.kind != MC_EVENT_DIALOG_DONE) continue;
        if (event.code == IDOK) {
            result = IDOK;
            break;
        }
        if (event.code == IDCANCEL) break;
    }
    return result;
}

} // namespace korvo

namespace korvo {

void PostDialogDone(int code) { ::PostMessageW(nullptr, WM_DIALOG_DONE, static_cast<WPARAM>(code), 0); }

bool FocusIsOnControl(const CWnd& dialog, int nIDC)
{
    HWND control = ::GetDlgItem(dialog.GetSafeHwnd(), nIDC);
    return control && ::GetFocus() == control;
}

} // namespace korvo

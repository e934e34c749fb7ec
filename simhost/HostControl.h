#pragma once
#include <functional>
#include "framework/AfxWin.h"
#include "simhost/dll/SimhostApi.h"   // SIMHOST_API
// get_event calls the idle hook each time the thread's queue is empty, before it waits for the next message; a scenario runner takes its next step there. Empty = none.
SIMHOST_API void HostSetIdleHook(std::function<void()> hook);
// The next get_event call (or the one now waiting) returns nonzero: the host ends the wait.
SIMHOST_API void HostEndWait();
// The host's main window (get_MainFrame returns it); set once by simhost.exe.
SIMHOST_API void HostSetMainWindow(HWND window);
// Calls of AfxSuspendThisWindow / AfxResumeThisWindow since the start, for reports.
SIMHOST_API int HostSuspendCount();

#pragma once
// The controls with which simhost.exe drives the host side of simhost.dll.
// None of them throws.
#include "framework/AfxWin.h"
#include "hostapi/HostApi.h"
#include "hostapi/HostTypes.h"

// get_event calls the idle hook, hook(context), each time the thread's queue
// is empty, before it waits for the next message; a scenario runner takes its
// next step there. A null hook: none. What the hook throws is reported
// (AfxReportCurrentException) and goes no further.
HOST_API void HostSetIdleHook(void (*hook)(void* context), void* context);
// The next get_event call (or the one now waiting) returns nonzero: the host ends the wait.
HOST_API void HostEndWait();
// The host's main window (get_MainFrame returns it); set once by simhost.exe.
HOST_API void HostSetMainWindow(HWND window);
// Calls of AfxSuspendThisWindow / AfxResumeThisWindow since the start, for reports.
HOST_API int HostSuspendCount();
// Whether a window is suspended now (AfxSuspendThisWindow without its resume).
HOST_API bool HostHasSuspendedWindow();

// --- the graphics window (hostapi/HostGraphics.h for the plug-ins' side) ---
// The graphics window that simhost.exe made (null: none). Its client size
// drives the view; repaints invalidate it.
HOST_API void HostSetGraphicsWindow(HWND window);
HOST_API HWND HostGraphicsWindow();
// Draws the current part in the graphics view onto dc (a client area of
// width x height pixels): background, grid, geometry, temporary axes. Never
// throws; false when drawing failed.
HOST_API bool HostDrawGraphics(HDC dc, int width, int height);
// Asks for a repaint of the graphics window (invalidates it).
HOST_API void HostRepaintGraphics();
// Nonzero when the part or the view changed since the last HostDrawGraphics
// (the window polls this, so that part operations that only count repaints
// still show).
HOST_API bool HostGraphicsStale();
// The temporary axes drawn now (GrTemp_AddAxes since the last GrTemp_RemoveAll),
// and the origin (world coordinates) and size of number index, from 0 in the
// order drawn; false when there is no such axes.
HOST_API int HostTempAxesCount();
HOST_API bool HostTempAxesAt(int index, p_3d* origin, double* size);

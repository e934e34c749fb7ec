#pragma once
#include <functional>
#include "framework/AfxWin.h"
#include "simhost/dll/SimhostApi.h"   // SIMHOST_API
#include "simhost/part/HostTypes.h"
// get_event calls the idle hook each time the thread's queue is empty, before it waits for the next message; a scenario runner takes its next step there. Empty = none.
SIMHOST_API void HostSetIdleHook(std::function<void()> hook);
// The next get_event call (or the one now waiting) returns nonzero: the host ends the wait.
SIMHOST_API void HostEndWait();
// The host's main window (get_MainFrame returns it); set once by simhost.exe.
SIMHOST_API void HostSetMainWindow(HWND window);
// Calls of AfxSuspendThisWindow / AfxResumeThisWindow since the start, for reports.
SIMHOST_API int HostSuspendCount();

// --- the graphics window (frame/host/HostGraphics.h for the plug-ins' side) ---
// The graphics window that simhost.exe made (null: none). Its client size
// drives the view; repaints invalidate it.
SIMHOST_API void HostSetGraphicsWindow(HWND window);
SIMHOST_API HWND HostGraphicsWindow();
// Draws the current part in the graphics view onto dc (a client area of
// width x height pixels): background, grid, geometry, temporary axes. Never
// throws; false when drawing failed.
SIMHOST_API bool HostDrawGraphics(HDC dc, int width, int height);
// Asks for a repaint of the graphics window (invalidates it).
SIMHOST_API void HostRepaintGraphics();
// Nonzero when the part or the view changed since the last HostDrawGraphics
// (the window polls this, so that part operations that only count repaints
// still show).
SIMHOST_API bool HostGraphicsStale();
// The temporary axes drawn now (GrTemp_AddAxes since the last GrTemp_RemoveAll),
// and the origin (world coordinates) and size of number index, from 0 in the
// order drawn; false when there is no such axes.
SIMHOST_API int HostTempAxesCount();
SIMHOST_API bool HostTempAxesAt(int index, p_3d* origin, double* size);
// The current part of the simulated host (the one the host operations act on).
class Part;
SIMHOST_API Part& HostCurrentPart();

#pragma once
// The simulated host's graphics window: a child of the main window that shows
// the current part in the graphics view. Its view state (zoom, centre,
// background, grid, temporary axes) lives in simhost.dll; the window draws
// through HostDrawGraphics, double-buffered, on WM_PAINT and when the host
// asks for a repaint.
#include <windows.h>

namespace simhost {

// Client size of the graphics window made at start.
constexpr int kGraphicsWidth = 800;
constexpr int kGraphicsHeight = 600;

// Makes the graphics window as a child of parent at (x, y) with a client area
// of width x height, and tells simhost.dll about it. Null on failure.
HWND CreateGraphicsWindow(HWND parent, int x, int y, int width = kGraphicsWidth, int height = kGraphicsHeight);

// The graphics window made last (null: none, or it was destroyed).
HWND GraphicsWindow();

} // namespace simhost

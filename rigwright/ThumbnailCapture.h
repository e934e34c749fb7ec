#pragma once
// The thumbnail of a fixture: a PNG of at most 300 x 300 pixels of the host's
// graphics window, with the whole geometry fitted into view 7 on a plain
// background. The host's display is changed for the capture and put back
// exactly afterwards.
#include <windows.h>

#include "framework/AfxWin.h"
#include "framework/CString.h"

// Captures the graphics window into a PNG at path. True when a file exists at
// path afterwards (a file left there by an earlier capture counts); false,
// with path emptied, when none does.
bool CaptureThumbnail(CString& path);

// A device-dependent bitmap of the pixels over the window's client area, cut
// from the window's top-left corner moved by (dx, dy): 300 x 300 or less when
// the client area is smaller (rigwright/thumbnail/ThumbnailGeometry.h). The
// client area's own pixels are the window's drawing, not the screen's, so
// that nothing lying over the window gets in; what lies beyond the client
// area (when it is smaller than 300) comes from the screen. The caller owns
// the bitmap. Null on failure.
HBITMAP CaptureWindowBitmap(HWND window, int dx, int dy);

// The thumbnail command's capture: suspends (hides) the dialog, clears the
// selection, hides the grid while capturing when it is shown, then shows the
// grid again and resumes the dialog. The result is CaptureThumbnail's.
bool CaptureThumbnailWhileSuspended(CWnd* dialog, CString& path);

#pragma once
// Shared between the framework's window sources; not part of its interface.
#include "framework/AfxWin.h"

namespace afx_internal {

// Runs one message of a window of ours through its CWnd, catching and
// reporting whatever the handlers throw.
LRESULT CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// How many messages of ours are being handled right now (nesting).
int DispatchDepth();

} // namespace afx_internal

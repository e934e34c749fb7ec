#pragma once
// Shared between the framework's window sources; not part of its interface.
#include "framework/AfxWin.h"

namespace afx_internal {

// Runs one message of a window of ours through its CWnd, catching and
// reporting whatever the handlers throw.
LRESULT CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// How many messages of ours are being handled right now (nesting).
int DispatchDepth();

// The handle behind a pointer a caller may leave null (no parent, no source
// DC, the screen's DC): null then, as the Windows call expects.
inline HWND HwndOf(const CWnd* pWnd) { return pWnd ? pWnd->GetSafeHwnd() : nullptr; }
inline HDC HdcOf(const CDC* pDC) { return pDC ? pDC->GetSafeHdc() : nullptr; }

} // namespace afx_internal

#include "simhost/exe/Screenshot.h"

#include <stdexcept>

#include "framework/AfxImages.h"
#include "simhost/exe/WinText.h"

namespace simhost {

void SaveScreenshot(HWND window, const std::wstring& path, ScreenshotSource source)
{
    if (!window || !IsWindow(window)) throw std::runtime_error("there is no window to take a screenshot of");
    // Let the window and its children finish painting first. A control is
    // repainted with its whole top-level window, so that what lies over it or
    // under it (the dialog's background) is painted as well, in order.
    const bool control = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
    HWND painted = control ? GetAncestor(window, GA_ROOT) : window;
    RedrawWindow(painted, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    GdiFlush();
    // Under Wine a window draws into a buffer of its own that reaches the
    // screen only now and then (at most every few tens of milliseconds, and
    // whenever the thread waits for messages): without waiting, a copy from
    // the screen can hold a control's background without its picture. A wait
    // for no message, with no time to wait, hands the drawing over.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    RECT rect{};
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) throw std::runtime_error("the window has no area to take a screenshot of");

    CImage image;
    if (!image.Create(width, height, 32)) throw std::runtime_error("cannot make a bitmap for the screenshot");
    HDC target = image.GetDC();
    BOOL copied = TRUE;
    if (source == ScreenshotSource::window) {
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
    } else {
        HDC screen = GetDC(nullptr);
        copied = BitBlt(target, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT);
        ReleaseDC(nullptr, screen);
    }
    image.ReleaseDC();
    if (!copied) throw std::runtime_error("cannot copy the window from the screen");
    MakeFolders(FolderOf(path));
    HRESULT saved = image.Save(path.c_str(), GUID_NULL);
    if (FAILED(saved)) throw std::runtime_error("cannot save the screenshot " + Narrow(path));
}

} // namespace simhost

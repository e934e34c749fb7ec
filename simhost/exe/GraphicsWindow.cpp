#include "simhost/exe/GraphicsWindow.h"

#include "simhost/HostControl.h"

namespace simhost {
namespace {

constexpr const wchar_t* kGraphicsWindowClass = L"KorvoGraphicsWindow";
// How often the window looks for part changes that only counted a repaint.
constexpr UINT_PTR kStaleTimer = 1;
constexpr UINT kStaleMilliseconds = 40;

// The back buffer of the window: a bitmap of its client size.
struct BackBuffer {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    int width = 0;
    int height = 0;

    void Release()
    {
        if (dc) {
            SelectObject(dc, oldBitmap);
            DeleteDC(dc);
        }
        if (bitmap) DeleteObject(bitmap);
        *this = BackBuffer();
    }
    bool Ensure(HDC target, int w, int h)
    {
        if (dc && w == width && h == height) return true;
        Release();
        dc = CreateCompatibleDC(target);
        bitmap = CreateCompatibleBitmap(target, w, h);
        if (!dc || !bitmap) {
            Release();
            return false;
        }
        oldBitmap = SelectObject(dc, bitmap);
        width = w;
        height = h;
        return true;
    }
};

BackBuffer g_buffer;
HWND g_window = nullptr;

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right > 0 ? client.right : 1;
    const int height = client.bottom > 0 ? client.bottom : 1;
    if (dc && g_buffer.Ensure(dc, width, height)) {
        if (HostDrawGraphics(g_buffer.dc, width, height)) BitBlt(dc, 0, 0, width, height, g_buffer.dc, 0, 0, SRCCOPY);
    }
    EndPaint(window, &paint);
}

// What was drawn last is copied when it is still current (as after
// gl_real_flush); otherwise the window draws afresh into dc.
void PrintClient(HWND window, HDC dc)
{
    RECT client{};
    GetClientRect(window, &client);
    if (!dc || client.right <= 0 || client.bottom <= 0) return;
    if (window == g_window && g_buffer.dc && g_buffer.width == client.right && g_buffer.height == client.bottom &&
        !HostGraphicsStale() && BitBlt(dc, 0, 0, client.right, client.bottom, g_buffer.dc, 0, 0, SRCCOPY))
        return;
    HostDrawGraphics(dc, client.right, client.bottom);
}

LRESULT CALLBACK GraphicsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Nothing here throws; HostDrawGraphics catches what drawing throws.
    switch (message) {
    case WM_CREATE: SetTimer(window, kStaleTimer, kStaleMilliseconds, nullptr); return 0;
    case WM_TIMER:
        if (wParam == kStaleTimer && HostGraphicsStale()) InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: Paint(window); return 0;
    // Draws the client area into the given context (PrintWindow), whatever
    // covers the window on the screen.
    case WM_PRINTCLIENT: PrintClient(window, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_DESTROY:
        KillTimer(window, kStaleTimer);
        if (HostGraphicsWindow() == window) HostSetGraphicsWindow(nullptr);
        if (g_window == window) {
            g_window = nullptr;
            g_buffer.Release();
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HWND CreateGraphicsWindow(HWND parent, int x, int y, int width, int height)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // One device context per window: GetCurrentViewHDC hands it out.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = GraphicsWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    windowClass.lpszClassName = kGraphicsWindowClass;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance, kGraphicsWindowClass, &existing) && !RegisterClassExW(&windowClass)) return nullptr;
    HWND window = CreateWindowExW(0, kGraphicsWindowClass, L"Graphics", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                                  width, height, parent, nullptr, instance, nullptr);
    if (!window) return nullptr;
    if (g_window && g_window != window && IsWindow(g_window)) DestroyWindow(g_window);
    g_window = window;
    HostSetGraphicsWindow(window);
    UpdateWindow(window);
    return window;
}

HWND GraphicsWindow() { return g_window && IsWindow(g_window) ? g_window : nullptr; }

} // namespace simhost

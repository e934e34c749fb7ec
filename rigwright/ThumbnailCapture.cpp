// The thumbnail capture (see ThumbnailCapture.h).
#include "rigwright/ThumbnailCapture.h"

#include <shlwapi.h>

#include <algorithm>

#include "hostapi/HostGraphics.h"
#include "hostapi/HostPart.h"
#include "hostapi/HostUi.h"
#include "framework/AfxImages.h"
#include "rigwright/thumbnail/ThumbnailGeometry.h"

namespace {

// The view the geometry is fitted into, and the plain background behind it.
constexpr short kThumbnailView = 7;
constexpr unsigned char kPlainBackground = 15;

// Clears the selection (bit 4) on every entity, as Rigwright does everywhere.
void ClearSelection() { set_clr_sel_bits_all(0, 4, 4, 129, 0x19058F, true, false); }

// The display settings that the capture changes. Put back, in the host's
// order, when the object goes: whatever the capture's outcome.
class SavedDisplay {
public:
    SavedDisplay()
        : m_viewHeight(get_wk_height()), m_constructionPlane(Planes.GetActivePlane(PLANE_CPLANE)),
          m_graphicsView(Planes.GetActivePlane(PLANE_GVIEW)), m_gradient(gradient_direction),
          m_background(gr_back_color)
    {
        get_scrn_center(m_centre);
    }
    ~SavedDisplay()
    {
        Planes.SetActivePlane(PLANE_CPLANE, m_constructionPlane);
        Planes.SetActivePlane(PLANE_GVIEW, m_graphicsView);
        repaint_graphics();
        set_parms(m_centre, m_viewHeight);
        gradient_direction = m_gradient;
        gr_back_color = m_background;
        repaint_graphics();
    }
    SavedDisplay(const SavedDisplay&) = delete;
    SavedDisplay& operator=(const SavedDisplay&) = delete;

private:
    double m_viewHeight;
    Plane m_constructionPlane;
    Plane m_graphicsView;
    p_3d m_centre;
    short m_gradient;
    unsigned char m_background;
};

ScreenPoint ToScreen(double x, double y)
{
    p_2d screen;
    uu_to_scrn(p_3d{x, y, 0.0}, screen);
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

// The box of the visible geometry in the graphics view, measured in an undo
// transaction of its own: [0] x min, [1] x max, [2] y min, [3] y max. Left at
// zero when there is no geometry.
void MeasureGeometry(double (&box)[6])
{
    BBOX_PARAMS params{};
    params.allEntities = true;
    params.visibleOnly = true;
    params.inGraphicsView = true;
    UndoTransStart();
    MakeBoundingBoxRectangular(&params, box, nullptr, 0, true);
    UndoTransTerminate();
}

// Zooms so that the box is 300 pixels across at its larger extent on the
// screen, centred on it. A box without extent keeps the fitted view.
void ZoomOnto(const double (&box)[6])
{
    const ThumbnailZoom zoom = ZoomToBox(ToScreen(box[0], box[2]), ToScreen(box[1], box[3]), get_wk_height());
    if (!zoom.zoomed) return;
    p_3d centre;
    scrn_to_uu(p_2d{static_cast<double>(zoom.centre.x), static_cast<double>(zoom.centre.y)}, centre);
    set_parms(centre, zoom.viewHeight);
}

// Lets the graphics window (and every other window) repaint before the copy.
void DispatchPendingMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the loop further out.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        DispatchMessageW(&msg);
    }
}

// Draws the window's client area (PrintWindow) over the copy in target, whose
// (0, 0) lies at the screen point targetOrigin. The window's own drawing is
// used rather than the screen, where the suspended dialog, a message box or
// any other window may still lie over the graphics window.
bool DrawClientAreaOver(HWND window, HDC target, POINT targetOrigin)
{
    RECT client{};
    POINT clientOrigin{0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &clientOrigin)) return false;
    HDC own = CreateCompatibleDC(target);
    HBITMAP pixels = own ? CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr;
    HGDIOBJ old = pixels ? SelectObject(own, pixels) : nullptr;
    bool drawn = old && PrintWindow(window, own, PW_CLIENTONLY | PW_RENDERFULLCONTENT) &&
        BitBlt(target, clientOrigin.x - targetOrigin.x, clientOrigin.y - targetOrigin.y, client.right, client.bottom,
               own, 0, 0, SRCCOPY);
    if (old) SelectObject(own, old);
    if (pixels) DeleteObject(pixels);
    if (own) DeleteDC(own);
    return drawn;
}

// A DIB header with room for a full colour table.
struct BitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

} // namespace

HBITMAP CaptureWindowBitmap(HWND window, int dx, int dy)
{
    RECT client{}, frame{};
    if (!window || !GetClientRect(window, &client) || !GetWindowRect(window, &frame)) return nullptr;
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    const int bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
    int colourCount = bitsPerPixel <= 8 ? std::clamp(GetDeviceCaps(screen, NUMCOLORS), 0, 256) : 0;
    HDC memory = CreateCompatibleDC(screen);
    if (!memory) {
        ReleaseDC(nullptr, screen);
        return nullptr;
    }

    const CaptureArea area = CaptureAreaFor(client.right, client.bottom, dx, dy);
    BitmapInfo info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = area.width;
    info.header.biHeight = area.height; // bottom-up
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = static_cast<DWORD>(colourCount);
    auto* header = reinterpret_cast<BITMAPINFO*>(&info);
    void* bits = nullptr;
    HBITMAP section = area.width > 0 && area.height > 0
        ? CreateDIBSection(screen, header, DIB_RGB_COLORS, &bits, nullptr, 0)
        : nullptr;
    HGDIOBJ old = section ? SelectObject(memory, section) : nullptr;

    HBITMAP result = nullptr;
    const POINT origin{frame.left + area.dx, frame.top + area.dy};
    if (old && BitBlt(memory, 0, 0, area.width, area.height, screen, origin.x, origin.y, SRCCOPY) &&
        DrawClientAreaOver(window, memory, origin)) {
        GdiFlush();
        if (colourCount > 0)
            colourCount = static_cast<int>(GetDIBColorTable(memory, 0, static_cast<UINT>(colourCount), info.colours));
        info.header.biClrUsed = static_cast<DWORD>(colourCount);
        result = CreateDIBitmap(screen, &info.header, CBM_INIT, bits, header, DIB_RGB_COLORS);
    }
    if (old) SelectObject(memory, old);
    if (section) DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return result;
}

bool CaptureThumbnail(CString& path)
{
    HWND window = WindowFromDC(GetCurrentViewHDC());
    RECT client{};
    if (window) GetClientRect(window, &client);

    HBITMAP bitmap = nullptr;
    {
        SavedDisplay saved;
        Planes.SetActivePlane(PLANE_CPLANE, kThumbnailView);
        Planes.SetActivePlane(PLANE_GVIEW, kThumbnailView);
        fit();
        repaint_graphics();
        double box[6] = {};
        MeasureGeometry(box);
        ClearSelection();
        ZoomOnto(box);
        gradient_direction = 0;
        gr_back_color = kPlainBackground;
        repaint_graphics();
        gl_real_flush();
        DispatchPendingMessages();
        const ScreenPoint offsets = CaptureOffsets(client.right, client.bottom);
        bitmap = CaptureWindowBitmap(window, offsets.x, offsets.y);
    }

    if (bitmap) {
        CImage image;
        image.Attach(bitmap);
        image.Save(path, Gdiplus::ImageFormatPNG);
        image.Detach();
        DeleteObject(bitmap);
    }
    if (!PathFileExistsW(path)) {
        path.Empty();
        return false;
    }
    return true;
}

bool CaptureThumbnailWhileSuspended(CWnd* dialog, CString& path)
{
    AfxSuspendThisWindow(dialog, 1, 6, nullptr);
    ClearSelection();
    const bool gridShown = sel_grid.display;
    if (gridShown) ShowGridOff(0);
    const bool written = CaptureThumbnail(path);
    if (gridShown) ShowGridOn(0);
    AfxResumeThisWindow(dialog, 9);
    return written;
}

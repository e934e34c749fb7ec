// The simulated host's graphics operations (hostapi/HostGraphics.h) and the
// drawing of the graphics window (HostDrawGraphics in HostControl.h). The view
// state lives here, in simhost.dll, so that the plug-ins' calls and the window
// that simhost.exe shows see the same zoom and centre.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "hostapi/HostGraphics.h"
#include "simhost/HostControl.h"
#include "simhost/part/HostPart.h"
#include "simhost/part/Viewport.h"

// --- the host's globals -----------------------------------------------------------
HOST_API unsigned char gr_back_color = 7;
// 0 fills the background in one colour; above 0 it runs from the background colour at the top to
// its darker shade at the bottom, below 0 the other way round.
HOST_API short gradient_direction = 1;
HOST_API GridSettings sel_grid;

namespace {

// The viewport's size until View reads a client size from a window.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
// Share of the darker end of a gradient background.
constexpr double kGradientShade = 0.55;
constexpr int kAxisColours[3] = {12, 10, 9}; // X red, Y green, Z blue

// One GrTemp_AddAxes call; the rows of matrix are the directions of the X, Y and Z axes.
struct TempAxes {
    matrix_33 matrix;
    p_3d origin;
    double size = 0.0;
};

// Each change bumps version; HostGraphicsStale compares version, the part's repaint count and the
// part's address with what HostDrawGraphics last recorded.
struct GraphicsState {
    HWND window = nullptr;
    Viewport viewport{kDefaultWidth, kDefaultHeight};
    std::vector<TempAxes> axes;
    // What the last drawing showed, to tell when the window is stale.
    unsigned version = 1;
    unsigned drawnVersion = 0;
    unsigned drawnRepaints = 0;
    const Part* drawnPart = nullptr;
    DrawList list;
};

// A function-local static, made on first use and shared by every call in simhost.dll.
GraphicsState& State()
{
    static GraphicsState state;
    return state;
}

// The viewport with the window's current client size.
Viewport& View()
{
    GraphicsState& s = State();
    // A missing, destroyed or zero-size window leaves the size from before in place.
    if (s.window && IsWindow(s.window)) {
        RECT client{};
        if (GetClientRect(s.window, &client) && client.right > 0 && client.bottom > 0)
            s.viewport.SetClientSize(client.right, client.bottom);
    }
    return s.viewport;
}

// Every view or grid change passes through here, so both the stale check and the window's
// invalidation see it.
void Changed()
{
    ++State().version;
    HostRepaintGraphics();
}

// 0xRRGGBB into COLORREF, whose byte order RGB builds: 0x102030 becomes RGB(0x10, 0x20, 0x30).
COLORREF ToColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Scales each channel and truncates: 200 * 0.55 gives 110.
COLORREF Shade(COLORREF colour, double share)
{
    return RGB(static_cast<int>(GetRValue(colour) * share), static_cast<int>(GetGValue(colour) * share),
               static_cast<int>(GetBValue(colour) * share));
}

void DrawBackground(HDC dc, int width, int height)
{
    const COLORREF back = ToColorRef(PaletteColour(gr_back_color));
    RECT all{0, 0, width, height};
    if (gradient_direction == 0) {
        HBRUSH brush = CreateSolidBrush(back);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        return;
    }
    const COLORREF dark = Shade(back, kGradientShade);
    const COLORREF top = gradient_direction > 0 ? back : dark;
    const COLORREF bottom = gradient_direction > 0 ? dark : back;
    // A band of one colour per row, so that no library beyond GDI is needed.
    for (int y = 0; y < height; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row; a height of 1 gives t = 0 and no
        // division by zero.
        const double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0.0;
        // Rounded linear blend: 200 to 110 at t = 0.5 gives 155.
        auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        const COLORREF c = RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                               mix(GetBValue(top), GetBValue(bottom)));
        SetBkColor(dc, c);
        RECT row{0, y, width, y + 1};
        // ETO_OPAQUE with no text fills the row with the background colour, so no brush is made
        // per row.
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &row, nullptr, 0, nullptr);
    }
}

// The weights add up to 1000, so the colour counts as dark when its weighted mean is below 96 of
// 255.
bool IsDark(COLORREF c) { return GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 < 96000; }

void DrawGrid(HDC dc, const Viewport& view)
{
    const COLORREF back = ToColorRef(PaletteColour(gr_back_color));
    const COLORREF colour = ToColorRef(PaletteColour(IsDark(back) ? 7 : 8));
    const std::vector<std::int32_t> dots = GridDots(view, sel_grid.spacing);
    // dots holds flat x, y pairs; an odd last value is skipped.
    for (std::size_t i = 0; i + 1 < dots.size(); i += 2) SetPixelV(dc, dots[i], dots[i + 1], colour);
}

void PaintBucket(HDC dc, const DrawBucket& bucket, COLORREF colour)
{
    // bucket.points holds x, y int32 pairs and is read as POINTs; the assert checks that the sizes
    // match.
    static_assert(sizeof(POINT) == 2 * sizeof(std::int32_t));
    if (!bucket.runs.empty()) {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        const auto* points = reinterpret_cast<const POINT*>(bucket.points.data());
        const auto* counts = reinterpret_cast<const DWORD*>(bucket.runs.data());
        // PolyPolyline takes the runs in pieces of a bounded size.
        constexpr std::size_t kChunk = 4096;
        std::size_t first = 0;
        // Up to 4096 runs per call; first moves past all points of those runs, so the next call
        // starts at its first run's first point. 5000 runs make calls of 4096 and 904.
        for (std::size_t r = 0; r < bucket.runs.size(); r += kChunk) {
            const std::size_t n = std::min(kChunk, bucket.runs.size() - r);
            std::size_t pointCount = 0;
            for (std::size_t k = 0; k < n; ++k) pointCount += bucket.runs[r + k];
            PolyPolyline(dc, points + first, counts + r, static_cast<DWORD>(n));
            first += pointCount;
        }
        // GDI leaves out the last pixel of a polyline.
        first = 0;
        // first - 1 is the last point of each run; it is drawn by hand.
        for (std::uint32_t count : bucket.runs) {
            first += count;
            SetPixelV(dc, points[first - 1].x, points[first - 1].y, colour);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (!bucket.dots.empty()) {
        HBRUSH brush = CreateSolidBrush(colour);
        for (std::size_t i = 0; i + 1 < bucket.dots.size(); i += 2) {
            // RECT excludes right and bottom, so -1 to +2 gives a 3 x 3 square centred on the dot.
            RECT r{bucket.dots[i] - 1, bucket.dots[i + 1] - 1, bucket.dots[i] + 2, bucket.dots[i + 1] + 2};
            FillRect(dc, &r, brush);
        }
        DeleteObject(brush);
    }
}

void DrawAxes(HDC dc, const Viewport& view, const matrix_33& m)
{
    // World coordinates go through the graphics plane's matrix into view coordinates, then through
    // the viewport onto the screen.
    const Matrix33 graphicsView(m);
    for (const TempAxes& a : State().axes) {
        const p_2d o = view.ToScreen(graphicsView.ToView(a.origin));
        // size is a share of the view height: size 0.1 at a view height of 50 gives axes 5 world
        // units long.
        const double length = a.size * view.ViewHeight();
        for (int k = 0; k < 3; ++k) {
            const p_3d dir{a.matrix.m[k][0], a.matrix.m[k][1], a.matrix.m[k][2]};
            p_3d tipWorld{a.origin.x + dir.x * length, a.origin.y + dir.y * length, a.origin.z + dir.z * length};
            const p_2d tip = view.ToScreen(graphicsView.ToView(tipWorld));
            double ax = o.x, ay = o.y, bx = tip.x, by = tip.y;
            // The clip box is the client area widened by 2 pixels, the pen's width; a segment
            // wholly outside is not drawn.
            if (!ClipSegment(ax, ay, bx, by, -2.0, -2.0, view.ClientWidth() + 2.0, view.ClientHeight() + 2.0)) continue;
            HPEN pen = CreatePen(PS_SOLID, 2, ToColorRef(PaletteColour(kAxisColours[k])));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, static_cast<int>(std::floor(ax)), static_cast<int>(std::floor(ay)), nullptr);
            LineTo(dc, static_cast<int>(std::floor(bx)), static_cast<int>(std::floor(by)));
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
}

} // namespace

// --- view operations ---------------------------------------------------------------

double get_wk_height() { return View().ViewHeight(); }

void get_scrn_center(p_3d& centre) { centre = View().Centre(); }

// Changed marks the window stale and invalidates it, so the new centre and height show at the next
// paint.
void set_parms(const p_3d& centre, double height)
{
    View().Set(centre, height);
    Changed();
}

void fit()
{
    try {
        BBOX_PARAMS params{};
        params.allEntities = true;
        params.visibleOnly = true;
        params.inGraphicsView = true;
        double box[6] = {};
        std::vector<std::size_t> none;
        // Without a box the view stays as it is, but Changed still runs.
        if (CurrentPart().BoundingBox(params, none, box, true)) View().Fit(box[0], box[2], box[1], box[3]);
        Changed();
    } catch (...) {
        // The view stays as it was.
    }
}

void uu_to_scrn(const p_3d& uu, p_2d& scrn) { scrn = View().ToScreen(uu); }

void scrn_to_uu(const p_2d& scrn, p_3d& uu) { uu = View().ToView(scrn); }

void gl_real_flush()
{
    HWND window = State().window;
    // RDW_UPDATENOW paints before the call returns; GdiFlush then sends GDI's batched calls.
    if (window && IsWindow(window)) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
}

HDC GetCurrentViewHDC()
{
    HWND window = State().window;
    // The window's class keeps one device context per window (CS_OWNDC), so
    // this hands out the same context every time.
    return window && IsWindow(window) ? GetDC(window) : nullptr;
}

void ShowGridOff(int)
{
    sel_grid.display = false;
    Changed();
}

void ShowGridOn(int)
{
    sel_grid.display = true;
    Changed();
}

int GrTemp_AddAxes(const matrix_33& matrix, const p_3d& origin, double size)
{
    try {
        // A failed push_back still leads to Changed and returns the count as it stands, without
        // the new axes.
        State().axes.push_back({matrix, origin, size});
    } catch (...) {
        // Out of memory: the axes are not drawn.
    }
    Changed();
    return static_cast<int>(State().axes.size());
}

void GrTemp_RemoveAll()
{
    State().axes.clear();
    Changed();
}

// --- the window's side ---------------------------------------------------------------

void HostSetGraphicsWindow(HWND window)
{
    // Bumping version makes the next HostGraphicsStale true, so a newly set window gets drawn even
    // before anything else changes.
    State().window = window;
    ++State().version;
}

HWND HostGraphicsWindow() { return State().window; }

void HostRepaintGraphics()
{
    HWND window = State().window;
    if (window && IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
}

bool HostGraphicsStale()
{
    const GraphicsState& s = State();
    const Part& part = CurrentPart();
    // Also stale when the part counted a repaint, or when CurrentPart is now a different object.
    return s.drawnVersion != s.version || s.drawnRepaints != part.repaintCount || s.drawnPart != &part;
}

int HostTempAxesCount() { return static_cast<int>(State().axes.size()); }

bool HostTempAxesAt(int index, p_3d* origin, double* size)
{
    const auto& axes = State().axes;
    // Negative indexes and indexes past the end give false; null out-pointers are skipped.
    if (index < 0 || static_cast<size_t>(index) >= axes.size()) return false;
    if (origin) *origin = axes[static_cast<size_t>(index)].origin;
    if (size) *size = axes[static_cast<size_t>(index)].size;
    return true;
}

bool HostDrawGraphics(HDC dc, int width, int height)
{
    try {
        GraphicsState& s = State();
        const Part& part = CurrentPart();
        // Recorded before drawing starts, so the stale marks match the state being drawn.
        s.drawnVersion = s.version;
        s.drawnRepaints = part.repaintCount;
        s.drawnPart = &part;
        // A copy: sizing it to the device context leaves the shared viewport for the plug-ins'
        // calls as it was.
        Viewport view = View();
        view.SetClientSize(width, height);
        DrawBackground(dc, width, height);
        if (sel_grid.display) DrawGrid(dc, view);
        const matrix_33 m = part.GetActivePlane(PLANE_GVIEW).GetViewMatrix();
        // s.list is kept in the state and refilled on each draw.
        BuildDrawList(part, m, view, s.list);
        for (int b = 0; b < kColourBuckets; ++b) {
            // The selection bucket uses its own colour instead of a palette entry.
            const COLORREF colour = ToColorRef(b == kSelectionBucket ? kSelectionColour : PaletteColour(b));
            PaintBucket(dc, s.list.buckets[b], colour);
        }
        // Drawn last, so the axes lie on top of the geometry.
        DrawAxes(dc, view, m);
        return true;
    } catch (...) {
        return false;
    }
}

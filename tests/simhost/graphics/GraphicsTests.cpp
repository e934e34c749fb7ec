// The graphics window of the simulated host and the view operations of
// simhost.dll: fitting and zooming, screen mapping, and what the window shows
// on the screen (copied with BitBlt from the screen, as the thumbnail capture
// copies it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "hostapi/HostGraphics.h"
#include "hostapi/HostPart.h"
#include "simhost/HostControl.h"
#include "simhost/HostPartControl.h"
#include "simhost/exe/GraphicsWindow.h"

namespace {

// The plain background that SetUp sets up (gr_back_color 15, gradient_direction 0) reads back as
// this value, and each colour check compares against it.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;             // palette 12
constexpr std::uint32_t kGridGrey = 0x808080;        // palette 8, the grid on a light background
constexpr std::uint32_t kSelectionOrange = 0xFF8000; // entities carrying the selection bit

// The screen pixels over the graphics window's client area, 0xRRGGBB.
struct Shot {
    // Row-major, top row first, so it matches the top-down DIB that Capture fills.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // The high byte of a 32-bit BitBlt pixel is masked off, so only the RGB part is compared. The
    // index is widened to size_t before the multiply, and x and y are not range checked.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
    // An exact count after the same masking, used for pixel-precise checks: a line from x 200 to x
    // 600 inclusive gives 401.
    std::size_t Count(std::uint32_t colour) const
    {
        std::size_t n = 0;
        for (std::uint32_t p : pixels) n += (p & 0xFFFFFF) == colour;
        return n;
    }
};

// Drains this thread's queue without waiting, so pending paint and size messages reach the
// graphics window before a capture or after teardown.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class GraphicsWindowTest : public ::testing::Test {
protected:
    // The parent must be visible and on screen because Capture reads the screen, not the window's
    // own DC. WS_CLIPCHILDREN keeps the static parent from painting over the child. set_parms with
    // height 30 in a 600-pixel-high client gives 600 / 30 = 20 pixels a unit.
    void SetUp() override
    {
        m_parent = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 800,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_window = simhost::CreateGraphicsWindow(m_parent, 0, 0, 800, 600);
        ASSERT_NE(m_window, nullptr);
        HostNewPart();
        GrTemp_RemoveAll();
        sel_grid = GridSettings();
        gr_back_color = 15;
        gradient_direction = 0;
        // Every pixel position in the tests below follows from this: world (x, y) lands at (400 +
        // 20x, 300 - 20y).
        set_parms({0.0, 0.0, 0.0}, 30.0); // 20 pixels a unit, the origin at (400, 300)
        Pump();
    }
    // Puts the background back to colour 7 with gradient 1 for whatever runs next. Destroying the
    // parent also destroys the child graphics window, so m_window is not destroyed on its own.
    void TearDown() override
    {
        GrTemp_RemoveAll();
        HostNewPart();
        gr_back_color = 7;
        gradient_direction = 1;
        sel_grid = GridSettings();
        if (m_parent) DestroyWindow(m_parent);
        Pump();
    }

    // gl_real_flush draws, and the pumps around the 30 ms sleep let the window finish painting.
    // Without them the screen could still show the previous frame.
    Shot Capture()
    {
        gl_real_flush();
        Pump();
        Sleep(30);
        Pump();
        RECT rect{};
        // Screen coordinates. The shot equals the client area only because the window has no
        // frame, which the 800 x 600 asserts in the drawing tests confirm.
        GetWindowRect(m_window, &rect);
        Shot shot;
        shot.width = rect.right - rect.left;
        shot.height = rect.bottom - rect.top;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = shot.width;
        // A negative height makes the DIB top-down, so row 0 of pixels is the top screen row, as
        // At expects.
        info.bmiHeader.biHeight = -shot.height; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, dib);
        // Copies from the screen DC, so anything covering the window at that moment would end up
        // in the shot.
        EXPECT_TRUE(BitBlt(memory, 0, 0, shot.width, shot.height, screen, rect.left, rect.top, SRCCOPY));
        // GDI may batch the blit, so it is flushed before the DIB bits are read.
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        shot.pixels.assign(p, p + static_cast<std::size_t>(shot.width) * shot.height);
        SelectObject(memory, old);
        DeleteObject(dib);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return shot;
    }

    HWND m_parent = nullptr;
    HWND m_window = nullptr;
};

} // namespace

TEST_F(GraphicsWindowTest, TheWindowHasItsClientSizeAndItsDeviceContextLeadsBackToIt)
{
    RECT client{};
    GetClientRect(m_window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    HDC dc = GetCurrentViewHDC();
    ASSERT_NE(dc, nullptr);
    // The view's DC must belong to the graphics window itself, not to its parent.
    EXPECT_EQ(WindowFromDC(dc), m_window);
    EXPECT_EQ(HostGraphicsWindow(), m_window);
    EXPECT_EQ(simhost::GraphicsWindow(), m_window);
}

// Centre (10, 20) with height 60 gives 600 / 60 = 10 pixels a unit. The centre maps to the client
// centre (400, 300), and (13, 25) lies 3 units right and 5 units up, so it maps to (430, 250)
// because screen y grows downwards.
TEST_F(GraphicsWindowTest, SetParmsAndTheScreenMapping)
{
    set_parms({10.0, 20.0, 0.0}, 60.0);
    EXPECT_DOUBLE_EQ(get_wk_height(), 60.0);
    p_3d centre;
    get_scrn_center(centre);
    EXPECT_DOUBLE_EQ(centre.x, 10.0);
    EXPECT_DOUBLE_EQ(centre.y, 20.0);
    p_2d s;
    uu_to_scrn({10.0, 20.0, 0.0}, s);
    EXPECT_DOUBLE_EQ(s.x, 400.0);
    EXPECT_DOUBLE_EQ(s.y, 300.0);
    // 10 pixels a unit; up in the view is up on the screen.
    uu_to_scrn({13.0, 25.0, 0.0}, s);
    EXPECT_DOUBLE_EQ(s.x, 430.0);
    EXPECT_DOUBLE_EQ(s.y, 250.0);
    // The round trip must hold for fractional and edge pixels too, such as 399.5 and 799.
    for (double x : {0.0, 17.0, 399.5, 799.0})
        for (double y : {0.0, 123.0, 599.0}) {
            p_3d uu;
            scrn_to_uu({x, y}, uu);
            p_2d back;
            uu_to_scrn(uu, back);
            EXPECT_NEAR(back.x, x, 1e-9);
            EXPECT_NEAR(back.y, y, 1e-9);
        }
    // A height that is not positive keeps the zoom.
    set_parms({0.0, 0.0, 0.0}, 0.0);
    EXPECT_DOUBLE_EQ(get_wk_height(), 60.0);
}

// Level 2's diagonal spans ±500 but is hidden, so only the 0..100 by 0..50 box counts, centred at
// (50, 25). The width decides the zoom: 90% of 800 is 720 pixels for 100 units, 7.2 pixels a unit.
// So x 0 lands at 400 - 50 * 7.2 = 40, and the height becomes 600 / 7.2 = 75 / 0.9.
TEST_F(GraphicsWindowTest, FitZoomsTheVisibleGeometryIntoTheWindowWithAMargin)
{
    HostAddLine(1, 12, {0, 0, 0}, {100, 0, 0});
    HostAddLine(1, 12, {100, 0, 0}, {100, 50, 0});
    HostAddLine(2, 12, {-500, -500, 0}, {500, 500, 0});
    set_level_visible(2, false);
    fit();
    p_3d centre;
    get_scrn_center(centre);
    EXPECT_NEAR(centre.x, 50.0, 1e-9);
    EXPECT_NEAR(centre.y, 25.0, 1e-9);
    // 100 wide in an 800 x 600 window: the width decides, 5% free each side.
    p_2d lo, hi;
    uu_to_scrn({0, 0, 0}, lo);
    uu_to_scrn({100, 50, 0}, hi);
    EXPECT_NEAR(lo.x, 40.0, 1e-9);
    EXPECT_NEAR(hi.x, 760.0, 1e-9);
    EXPECT_LT(hi.y, lo.y);
    EXPECT_NEAR(get_wk_height(), 75.0 / 0.9, 1e-9);

    // A zoom to a box, as the thumbnail capture does: the box's larger side
    // becomes 300 pixels, centred on the window.
    const int w = static_cast<int>(hi.x - lo.x);
    p_3d boxCentre;
    scrn_to_uu({lo.x + w / 2, (lo.y + hi.y) / 2}, boxCentre);
    set_parms(boxCentre, get_wk_height() / (300.0 / w));
    uu_to_scrn({0, 0, 0}, lo);
    uu_to_scrn({100, 50, 0}, hi);
    EXPECT_NEAR(hi.x - lo.x, 300.0, 1e-9);
    EXPECT_NEAR(lo.x, 250.0, 1e-9);
    EXPECT_NEAR((lo.y + hi.y) / 2, 300.0, 1e-9);
}

// With nothing to fit, fit leaves both the height and the centre as set_parms left them.
TEST_F(GraphicsWindowTest, FitOfAnEmptyPartKeepsTheView)
{
    set_parms({3.0, 4.0, 0.0}, 12.0);
    fit();
    EXPECT_DOUBLE_EQ(get_wk_height(), 12.0);
    p_3d centre;
    get_scrn_center(centre);
    EXPECT_DOUBLE_EQ(centre.x, 3.0);
}

// At 20 pixels a unit, x -10..10 covers columns 200..600 on row 300. The count of 401 shows a
// one-pixel-wide line with both end pixels drawn and nothing else red.
TEST_F(GraphicsWindowTest, ALineLandsOnItsPixelsInItsColourOnThePlainBackground)
{
    HostAddLine(1, 12, {-10, 0, 0}, {10, 0, 0});
    const Shot shot = Capture();
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    for (int x : {200, 250, 400, 599}) EXPECT_EQ(shot.At(x, 300), kRed) << "x " << x;
    EXPECT_EQ(shot.At(195, 300), kWhite);
    EXPECT_EQ(shot.At(605, 300), kWhite);
    EXPECT_EQ(shot.At(400, 290), kWhite);
    EXPECT_EQ(shot.At(0, 0), kWhite);
    EXPECT_EQ(shot.At(799, 599), kWhite);
    EXPECT_EQ(shot.Count(kRed), 401u);
}

// Radius 5 is 100 pixels, so the circle passes (500, 300). The point (2, 2) lands at (440, 260). A
// white centre shows the circle is not filled, and more than 500 blue pixels fits a circumference
// of about 628.
TEST_F(GraphicsWindowTest, ArcsAndPointsAreDrawn)
{
    arc_3d arc;
    arc.radius = 5; // 100 pixels
    arc.sweep = 360;
    HostAddArc(1, 9, arc);
    HostAddPoint(1, 13, {2, 2, 0});
    const Shot shot = Capture();
    EXPECT_EQ(shot.At(500, 300), 0x0000FFu);
    EXPECT_EQ(shot.At(400, 300), kWhite);
    EXPECT_EQ(shot.At(440, 260), 0xFF00FFu);
    EXPECT_GT(shot.Count(0x0000FF), 500u);
}

// The level-2 line at y 5 is row 300 - 100 = 200. Hiding level 2 removes every green pixel but
// keeps the level-1 line.
TEST_F(GraphicsWindowTest, AHiddenLevelIsNotDrawn)
{
    HostAddLine(1, 12, {-10, 0, 0}, {10, 0, 0});
    HostAddLine(2, 10, {-10, 5, 0}, {10, 5, 0}); // row 200
    Shot shot = Capture();
    EXPECT_EQ(shot.At(400, 200), 0x00FF00u);
    set_level_visible(2, false);
    shot = Capture();
    EXPECT_EQ(shot.At(400, 200), kWhite);
    EXPECT_EQ(shot.Count(0x00FF00), 0u);
    EXPECT_EQ(shot.At(400, 300), kRed);
}

// The second line (row 200) gets the selected bits. All 401 of its pixels come out orange, and the
// unselected line keeps its own colour.
TEST_F(GraphicsWindowTest, SelectedEntitiesAreInTheSelectionColour)
{
    HostAddLine(1, 12, {-10, 0, 0}, {10, 0, 0});
    HostAddLine(1, 12, {-10, 5, 0}, {10, 5, 0});
    ASSERT_TRUE(HostSetEntityBits(1, SEL_BIT_PART | SEL_BIT_SELECTED));
    const Shot shot = Capture();
    EXPECT_EQ(shot.At(400, 300), kRed);
    EXPECT_EQ(shot.At(400, 200), kSelectionOrange);
    EXPECT_EQ(shot.Count(kSelectionOrange), 401u);
}

// In the front graphics view, world Z points up the screen, so the 5-unit line runs from row 300
// up to row 200.
TEST_F(GraphicsWindowTest, TheGraphicsViewTurnsTheGeometry)
{
    HostAddLine(1, 12, {0, 0, 0}, {0, 0, 5}); // along Z: up the screen seen from the front
    ASSERT_TRUE(Planes.SetActivePlane(PLANE_GVIEW, VIEW_FRONT));
    const Shot shot = Capture();
    EXPECT_EQ(shot.At(400, 250), kRed);
    EXPECT_EQ(shot.At(400, 201), kRed);
    EXPECT_EQ(shot.At(450, 300), kWhite);
}

// With gradient 1 the top row has the background colour and the rows darken downwards. Each row is
// uniform, and the middle lies between the two ends. Direction -1 flips the gradient, and
// direction 0 fills plain: colour 1 covers all 800 x 600 pixels.
TEST_F(GraphicsWindowTest, GradientAndPlainBackground)
{
    gr_back_color = 15;
    gradient_direction = 1;
    Shot shot = Capture();
    EXPECT_EQ(shot.At(400, 0), kWhite);
    const std::uint32_t bottom = shot.At(400, 599);
    EXPECT_NE(bottom, kWhite);
    EXPECT_LT(bottom & 0xFF, 0xA0u);
    EXPECT_EQ(shot.At(0, 599), bottom); // the same along a row
    EXPECT_LT(shot.At(400, 300) & 0xFF, 0xFFu);
    EXPECT_GT(shot.At(400, 300) & 0xFF, bottom & 0xFF);

    gradient_direction = -1;
    shot = Capture();
    EXPECT_EQ(shot.At(400, 599), kWhite);
    EXPECT_NE(shot.At(400, 0), kWhite);

    gradient_direction = 0;
    gr_back_color = 1;
    shot = Capture();
    EXPECT_EQ(shot.At(400, 0), 0x000080u);
    EXPECT_EQ(shot.At(400, 599), 0x000080u);
    EXPECT_EQ(shot.Count(0x000080), 800u * 600u);
}

// Grid points one unit (20 pixels) apart, through the origin at (400, 300): 800 / 20 = 40 columns
// and 600 / 20 = 30 rows give 1200 grey pixels. The midpoint (410, 300) stays white.
TEST_F(GraphicsWindowTest, TheGridShowsWhenItsDisplayFlagIsOn)
{
    Shot shot = Capture();
    EXPECT_EQ(shot.Count(kGridGrey), 0u);
    ShowGridOn(0);
    EXPECT_TRUE(sel_grid.display);
    shot = Capture();
    // Points 20 pixels apart through the origin at (400, 300).
    EXPECT_EQ(shot.At(400, 300), kGridGrey);
    EXPECT_EQ(shot.At(420, 280), kGridGrey);
    EXPECT_EQ(shot.At(410, 300), kWhite);
    EXPECT_EQ(shot.Count(kGridGrey), 40u * 30u);
    ShowGridOff(0);
    EXPECT_FALSE(sel_grid.display);
    shot = Capture();
    EXPECT_EQ(shot.Count(kGridGrey), 0u);
}

TEST_F(GraphicsWindowTest, TemporaryAxesUntilRemoved)
{
    // 0.1 of the view height: 3 units, 60 pixels.
    EXPECT_EQ(GrTemp_AddAxes(matrix_33{}, {0, 0, 0}, 0.1), 1);
    Shot shot = Capture();
    // The axis line may fall on the row just above the axis, so either row counts. The red X axis
    // reaches 60 pixels, to column 460: 430 lies on it and 470 lies beyond it.
    auto redNear = [&](int x, int y) { return shot.At(x, y) == kRed || shot.At(x, y - 1) == kRed; };
    EXPECT_TRUE(redNear(430, 300));
    EXPECT_FALSE(redNear(470, 300));
    // The green Y axis goes 60 pixels up from the origin, so row 270 lies on it; the column may be
    // 400 or 399.
    const bool green = shot.At(400, 270) == 0x00FF00u || shot.At(399, 270) == 0x00FF00u;
    EXPECT_TRUE(green);
    GrTemp_RemoveAll();
    shot = Capture();
    EXPECT_EQ(shot.Count(kRed), 0u);
    EXPECT_EQ(shot.Count(0x00FF00), 0u);
}

// The first capture clears the stale flag. repaint_graphics sets it again, and the loop pumps for
// up to 50 * 10 ms for the window to repaint on its own and clear it.
TEST_F(GraphicsWindowTest, ARepaintCountedByThePartMakesTheWindowStale)
{
    Capture();
    EXPECT_FALSE(HostGraphicsStale());
    HostAddLine(1, 12, {-10, 0, 0}, {10, 0, 0});
    repaint_graphics(); // counts a repaint, as the host calls do
    EXPECT_TRUE(HostGraphicsStale());
    // The window notices by itself, without gl_real_flush.
    for (int i = 0; i < 50 && HostGraphicsStale(); ++i) {
        Pump();
        Sleep(10);
    }
    EXPECT_FALSE(HostGraphicsStale());
}

// A plain TEST without the fixture. HostSetGraphicsWindow(nullptr) detaches any window, and the
// host draws straight into the memory DC. GetPixel returns a COLORREF, so the colour is compared
// with RGB(...) rather than 0xRRGGBB.
TEST(GraphicsDrawing, HostDrawGraphicsDrawsIntoAnyDeviceContext)
{
    // Without a window: an 800 x 600 view onto a memory bitmap.
    HostSetGraphicsWindow(nullptr);
    HostNewPart();
    HostAddLine(1, 12, {-10, 0, 0}, {10, 0, 0});
    gr_back_color = 15;
    gradient_direction = 0;
    set_parms({0.0, 0.0, 0.0}, 30.0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 800, 600);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(HostDrawGraphics(memory, 800, 600));
    EXPECT_EQ(GetPixel(memory, 400, 300), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 400, 100), RGB(255, 255, 255));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    HostNewPart();
    // Puts back the same globals that the fixture's TearDown puts back.
    gr_back_color = 7;
    gradient_direction = 1;
}

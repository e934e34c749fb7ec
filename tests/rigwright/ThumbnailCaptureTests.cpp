// The thumbnail capture under Wine and Xvfb, against the simulated host's
// graphics window (simhost.exe's source) and view operations (simhost.dll):
// the PNG's size and where its pixels come from, the display put back, the
// grid hidden while capturing, and no window over the graphics window in the
// picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hostapi/HostGraphics.h"
#include "hostapi/HostPart.h"
#include "hostapi/HostUi.h"
#include "framework/AfxImages.h"
#include "rigwright/SettingsDialog.h"
#include "rigwright/ThumbnailCapture.h"
#include "rigwright/res/SettingsIds.h"
#include "simhost/HostControl.h"
#include "simhost/HostPartControl.h"
#include "simhost/exe/GraphicsWindow.h"
#include "tests/support/TestPrinting.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFF;    // palette 15: the thumbnail's background
constexpr std::uint32_t kRed = 0xFF0000;      // palette 12: the test geometry
constexpr std::uint32_t kHostBlue = 0x000080; // the host window around the graphics window
constexpr std::uint32_t kGreen = 0x00C000;    // a window lying over the graphics window
constexpr std::uint32_t kGridGrey = 0x808080; // the grid on a light background

// Where the graphics window sits in the host window.
constexpr int kMargin = 60;

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A top-level window of one colour.
HWND MakeSolidWindow(const wchar_t* className, std::uint32_t rgb, DWORD exStyle, DWORD style, RECT rect,
                     HWND parent = nullptr)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = instance;
        windowClass.hbrBackground = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    return CreateWindowExW(exStyle, className, L"", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, instance, nullptr);
}

// A PNG file's pixels, 0xRRGGBB.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::size_t Count(std::uint32_t colour) const
    {
        std::size_t n = 0;
        for (std::uint32_t p : pixels) n += p == colour;
        return n;
    }
    // Whether the colour is at (x, y) or one of its eight neighbours.
    bool Near(int x, int y, std::uint32_t colour) const
    {
        for (int j = y - 1; j <= y + 1; ++j)
            for (int i = x - 1; i <= x + 1; ++i)
                if (i >= 0 && j >= 0 && i < width && j < height && At(i, j) == colour) return true;
        return false;
    }
};

Png ReadPng(const CString& path)
{
    Png png;
    if (!AfxEnsureGdiplus()) return png;
    Gdiplus::Bitmap bitmap(path.GetString());
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return png;
    png.width = static_cast<int>(bitmap.GetWidth());
    png.height = static_cast<int>(bitmap.GetHeight());
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            Gdiplus::Color colour;
            bitmap.GetPixel(x, y, &colour);
            png.pixels.push_back(colour.GetValue() & 0xFFFFFF);
        }
    return png;
}

// What the host shows: the view and the display settings the capture changes.
struct Display {
    double viewHeight = 0.0;
    p_3d centre;
    Plane graphicsView;
    Plane constructionPlane;
    short gradient = 0;
    unsigned char background = 0;
    bool grid = false;
    std::vector<std::uint32_t> drawing; // the graphics window's pixels as it draws them

    static Display Now(HWND window)
    {
        Display d;
        d.viewHeight = get_wk_height();
        get_scrn_center(d.centre);
        d.graphicsView = Planes.GetActivePlane(PLANE_GVIEW);
        d.constructionPlane = Planes.GetActivePlane(PLANE_CPLANE);
        d.gradient = gradient_direction;
        d.background = gr_back_color;
        d.grid = sel_grid.display;
        d.drawing = Drawing(window);
        return d;
    }

    static std::vector<std::uint32_t> Drawing(HWND window)
    {
        RECT client{};
        GetClientRect(window, &client);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, dib);
        HostDrawGraphics(dc, client.right, client.bottom);
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(client.right) * client.bottom);
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
        return pixels;
    }
};

void ExpectSamePlane(const Plane& actual, const Plane& expected, const char* which)
{
    EXPECT_EQ(actual.ViewNo(), expected.ViewNo()) << which;
    EXPECT_EQ(actual.GetOriginInWorldCoordinates(), expected.GetOriginInWorldCoordinates()) << which;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(actual.GetViewMatrix()[r][c], expected.GetViewMatrix()[r][c]) << which;
}

void ExpectSameDisplay(const Display& after, const Display& before)
{
    EXPECT_EQ(after.viewHeight, before.viewHeight);
    EXPECT_EQ(after.centre, before.centre);
    ExpectSamePlane(after.graphicsView, before.graphicsView, "graphics view");
    ExpectSamePlane(after.constructionPlane, before.constructionPlane, "construction plane");
    EXPECT_EQ(after.gradient, before.gradient);
    EXPECT_EQ(after.background, before.background);
    EXPECT_EQ(after.grid, before.grid);
    EXPECT_TRUE(after.drawing == before.drawing) << "the graphics window draws something else afterwards";
}

class ThumbnailCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostNewPart();
        GrTemp_RemoveAll();
        sel_grid = GridSettings();
        gr_back_color = 7;
        gradient_direction = 1;
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        m_folder = fs::path(temp) / (L"korvo-thumbnail-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(m_folder);
    }

    void TearDown() override
    {
        if (m_cover) DestroyWindow(m_cover);
        if (m_host) DestroyWindow(m_host);
        Pump();
        HostNewPart();
        sel_grid = GridSettings();
        gr_back_color = 7;
        gradient_direction = 1;
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    // The host window (blue) with the graphics window of the given client
    // size kMargin pixels in from its top-left corner.
    void MakeGraphicsWindow(int width, int height)
    {
        m_host = MakeSolidWindow(L"KorvoThumbnailTestHost", kHostBlue, 0, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 {0, 0, width + 2 * kMargin, height + 2 * kMargin});
        ASSERT_NE(m_host, nullptr);
        m_graphics = simhost::CreateGraphicsWindow(m_host, kMargin, kMargin, width, height);
        ASSERT_NE(m_graphics, nullptr);
        Pump();
    }

    // A plus sign 100 units across, red, in the XY plane: in the isometric
    // view of the capture its two lines cross at the box's centre.
    static void AddPlus()
    {
        HostAddLine(1, 12, {0, 50, 0}, {100, 50, 0});
        HostAddLine(1, 12, {50, 0, 0}, {50, 100, 0});
    }

    CString PngPath(const wchar_t* name) const { return CString((m_folder / name).c_str()); }

    fs::path m_folder;
    HWND m_host = nullptr;
    HWND m_graphics = nullptr;
    HWND m_cover = nullptr;
};

// ---------------------------------------------------------------------------
// Size and offsets

struct SizeCase {
    const char* name;
    int clientWidth;
    int clientHeight;
    int pngSize; // width and height
    // Pixels of the PNG and what they show.
    struct Pixel {
        int x;
        int y;
        std::uint32_t colour;
    };
    std::vector<Pixel> pixels;
};

void PrintTo(const SizeCase& test, std::ostream* out) { *out << test.name; }

class ThumbnailSize : public ThumbnailCapture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ThumbnailSize, IsCutAroundTheWindowsCentre)
{
    const SizeCase& c = GetParam();
    MakeGraphicsWindow(c.clientWidth, c.clientHeight);
    AddPlus();
    CString path = PngPath(L"Vice 6.5.png");
    ASSERT_TRUE(CaptureThumbnail(path));
    EXPECT_EQ(path, PngPath(L"Vice 6.5.png"));

    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, c.pngSize);
    ASSERT_EQ(png.height, c.pngSize);
    // The geometry is zoomed to 300 pixels and centred on the window, so its
    // centre lands on the thumbnail's centre only with the right offsets.
    EXPECT_TRUE(png.Near(150, 150, kRed)) << "the plus sign's crossing is not at the thumbnail's centre";
    for (const SizeCase::Pixel& p : c.pixels)
        EXPECT_EQ(png.At(p.x, p.y), p.colour) << "pixel (" << p.x << ", " << p.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Thumbnail, ThumbnailSize,
                         ::testing::Values(
                             // 300 x 300 from the window's centre (offsets 350 and 150): all the
                             // graphics window's background around the geometry.
                             SizeCase{"Window1000x600",
                                      1000,
                                      600,
                                      300,
                                      {{150, 20, kWhite}, {5, 150, kWhite}, {0, 0, kWhite}, {299, 299, kWhite}}},
                             SizeCase{"Window300x300", 300, 300, 300, {{150, 20, kWhite}, {0, 0, kWhite}}},
                             // 250 x 250 starting 50 pixels left of and above the window's corner:
                             // the host window there, the graphics window from (50, 50) on.
                             SizeCase{"Window200x200",
                                      200,
                                      200,
                                      250,
                                      {{10, 10, kHostBlue},
                                       {49, 100, kHostBlue},
                                       {100, 49, kHostBlue},
                                       {50, 100, kWhite},
                                       {100, 50, kWhite},
                                       {249, 249, kWhite}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The display before and after

TEST_F(ThumbnailCapture, LeavesTheDisplayAsItWas)
{
    MakeGraphicsWindow(800, 600);
    AddPlus();
    HostAddLine(2, 10, {-40, 0, 0}, {0, 30, 5});
    ASSERT_TRUE(Planes.SetActivePlane(PLANE_GVIEW, VIEW_FRONT));
    matrix_33 right;
    ASSERT_TRUE(get_view_matrix(VIEW_RIGHT, right));
    ASSERT_TRUE(Planes.SetActivePlane(PLANE_CPLANE, Plane(VIEW_RIGHT, right, {5, 6, 7})));
    set_parms({12.0, -34.0, 0.0}, 77.0);
    gradient_direction = -1;
    gr_back_color = 3;
    ShowGridOn(0);
    const Display before = Display::Now(m_graphics);

    CString path = PngPath(L"display.png");
    ASSERT_TRUE(CaptureThumbnail(path));

    ExpectSameDisplay(Display::Now(m_graphics), before);
}

TEST_F(ThumbnailCapture, OfAnEmptyPartKeepsTheFittedViewAndWritesThePlainBackground)
{
    MakeGraphicsWindow(800, 600);
    set_parms({3.0, 4.0, 0.0}, 12.0);
    const Display before = Display::Now(m_graphics);

    CString path = PngPath(L"empty.png");
    ASSERT_TRUE(CaptureThumbnail(path));

    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, 300);
    EXPECT_EQ(png.Count(kWhite), png.pixels.size());
    ExpectSameDisplay(Display::Now(m_graphics), before);
}

TEST_F(ThumbnailCapture, OfASinglePointShowsItAtTheCentre)
{
    // The box has no extent: no zoom, the fitted view centres the point.
    MakeGraphicsWindow(800, 600);
    HostAddPoint(1, 12, {25, 25, 25});
    const double viewHeight = get_wk_height();

    CString path = PngPath(L"point.png");
    ASSERT_TRUE(CaptureThumbnail(path));

    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, 300);
    EXPECT_TRUE(png.Near(150, 150, kRed));
    EXPECT_EQ(get_wk_height(), viewHeight);
}

TEST_F(ThumbnailCapture, WithoutAFileEmptiesThePathAndReturnsFalse)
{
    MakeGraphicsWindow(800, 600);
    AddPlus();
    CString path = PngPath(L"no such folder\\Vice.png");
    EXPECT_FALSE(CaptureThumbnail(path));
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(ThumbnailCapture, WithoutAGraphicsWindowWritesNothing)
{
    CString path = PngPath(L"Vice.png");
    EXPECT_FALSE(CaptureThumbnail(path));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_FALSE(fs::exists(m_folder / L"Vice.png"));
}

// ---------------------------------------------------------------------------
// The grid, and windows over the graphics window

struct GridCase {
    const char* name;
    bool gridShown; // before the capture
    bool suspended; // the thumbnail command's capture (else CaptureThumbnail alone)
    bool gridInPicture;
};

void PrintTo(const GridCase& test, std::ostream* out) { *out << test.name; }

class ThumbnailGrid : public ThumbnailCapture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ThumbnailGrid, IsHiddenWhileTheCommandCapturesAndShownAgain)
{
    const GridCase& c = GetParam();
    MakeGraphicsWindow(800, 600);
    AddPlus();
    sel_grid.spacing = 5.0;
    if (c.gridShown) ShowGridOn(0);

    CString path = PngPath(L"grid.png");
    ASSERT_TRUE(c.suspended ? CaptureThumbnailWhileSuspended(nullptr, path) : CaptureThumbnail(path));

    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, 300);
    EXPECT_EQ(png.Count(kGridGrey) > 0, c.gridInPicture);
    EXPECT_EQ(sel_grid.display, c.gridShown);
}

INSTANTIATE_TEST_SUITE_P(Thumbnail, ThumbnailGrid,
                         ::testing::Values(GridCase{"ShownGridIsLeftOut", true, true, false},
                                           GridCase{"HiddenGridStaysHidden", false, true, false},
                                           // The capture itself leaves the grid to its caller.
                                           GridCase{"CaptureAloneShowsTheGrid", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every pixel is the background or the geometry.
void ExpectOnlyBackgroundAndGeometry(const Png& png)
{
    ASSERT_EQ(png.width, 300);
    EXPECT_GT(png.Count(kRed), 0u);
    EXPECT_EQ(png.Count(kWhite) + png.Count(kRed), png.pixels.size()) << "pixels of another window are in the picture";
}

TEST_F(ThumbnailCapture, LeavesOutAWindowLyingOverTheGraphicsWindow)
{
    MakeGraphicsWindow(800, 600);
    AddPlus();
    m_cover = MakeSolidWindow(L"KorvoThumbnailTestCover", kGreen, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                              WS_POPUP | WS_VISIBLE, {kMargin + 300, kMargin + 200, kMargin + 500, kMargin + 400});
    ASSERT_NE(m_cover, nullptr);
    Pump();

    CString path = PngPath(L"covered.png");
    ASSERT_TRUE(CaptureThumbnail(path));

    ExpectOnlyBackgroundAndGeometry(ReadPng(path));
    EXPECT_TRUE(IsWindowVisible(m_cover));
}

TEST_F(ThumbnailCapture, LeavesOutTheSuspendedDialogAndShowsItAgain)
{
    MakeGraphicsWindow(800, 600);
    AddPlus();
    // A dialog of the plug-in's over the middle of the graphics window.
    CFGDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SETTINGS_DIALOG, nullptr));
    dialog.SetWindowPos(nullptr, kMargin + 250, kMargin + 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    Pump();
    const int suspendCalls = HostSuspendCount();

    CString path = PngPath(L"suspended.png");
    ASSERT_TRUE(CaptureThumbnailWhileSuspended(&dialog, path));

    ExpectOnlyBackgroundAndGeometry(ReadPng(path));
    EXPECT_EQ(HostSuspendCount(), suspendCalls + 2);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_TRUE(dialog.IsWindowEnabled());
    dialog.DestroyWindow();
}

TEST_F(ThumbnailCapture, ClearsTheSelection)
{
    MakeGraphicsWindow(800, 600);
    AddPlus();
    HostPartCounts counts;
    ASSERT_TRUE(HostGetPartCounts(&counts));
    ASSERT_EQ(counts.entities, 2u);
    for (std::size_t i = 0; i < counts.entities; ++i)
        ASSERT_TRUE(HostSetEntityBits(i, SEL_BIT_PART | SEL_BIT_SELECTED));

    CString path = PngPath(L"selection.png");
    ASSERT_TRUE(CaptureThumbnailWhileSuspended(nullptr, path));

    // Drawn in the geometry's own colour, not the selection's.
    ExpectOnlyBackgroundAndGeometry(ReadPng(path));
    for (std::size_t i = 0; i < counts.entities; ++i) {
        ent e;
        ASSERT_TRUE(HostGetEntity(i, &e));
        EXPECT_EQ(e.sel & SEL_BIT_SELECTED, 0u);
    }
}

} // namespace

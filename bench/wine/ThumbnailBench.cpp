// Times the thumbnail capture of a part of 1,000,000 entities in the simulated
// host's graphics window (800 x 600), under Wine and Xvfb: the whole capture
// and, beside it, the host calls it is made of. Prints figures (median and
// fastest of the runs, wall time); passes or fails nothing. Run it with
// bench/thumbnail_bench.sh.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "hostapi/HostGraphics.h"
#include "hostapi/HostPart.h"
#include "rigwright/ThumbnailCapture.h"
#include "simhost/HostControl.h"
#include "simhost/HostPartControl.h"
#include "simhost/exe/GraphicsWindow.h"

namespace {

// The part has the same layout as MakeBenchPart with no shift.
constexpr std::size_t kEntities = 1000000;
constexpr int kLevels = 100;

// Entity i is on level i % 100 + 1: lines, arcs and points in the ratio 6:3:1
// (as bench/part_bench.cpp makes its part), made the host's current part.
void MakePart()
{
    HostNewPart();
    for (std::size_t i = 0; i < kEntities; ++i) {
        const int level = static_cast<int>(i % kLevels) + 1;
        const double x = static_cast<double>(i % 1000);
        const double y = static_cast<double>(i / 1000);
        switch (i % 10) {
        case 0: HostAddPoint(level, 1, {x, y, 0}); break;
        case 1:
        case 2:
        case 3: HostAddArc(level, 2, arc_3d{{x, y, 0}, 0.4, 0, 270, VIEW_TOP}); break;
        default: HostAddLine(level, 3, {x, y, 0}, {x + 0.5, y + 0.5, 1}); break;
        }
    }
}

// Dispatches every queued message without waiting, so that messages left by drawing are handled
// before anything is timed.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

struct Figures {
    double median = 0.0;
    double fastest = 0.0;
};

// Runs work `runs` times and sorts the wall times. The median is ms[size / 2]: index 2 for 5 runs,
// and for 4 runs also index 2, the upper of the middle pair. main keeps runs at 1 or more, so ms
// is never empty.
Figures Time(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

void Print(const char* what, const Figures& f, const char* goal = "")
{
    std::printf("%-64s %8.1f %8.1f %s\n", what, f.median, f.fastest, goal);
}

} // namespace

int main(int argc, char** argv)
{
    // A non-numeric argument gives atoi 0, and the max then makes it 1. Without an argument there
    // are 5 runs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The popup is 840 x 640 and the graphics window is placed at 20, 20 inside it, which leaves a
    // 20-pixel margin around an 800 x 600 window.
    HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 840, 640, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND graphics = simhost::CreateGraphicsWindow(host, 20, 20, simhost::kGraphicsWidth, simhost::kGraphicsHeight);
    if (!host || !graphics) {
        std::fprintf(stderr, "no graphics window\n");
        return 1;
    }
    // The part is built, fitted and drawn once, with messages pumped, so that the first timed run
    // does not also pay for the first drawing.
    MakePart();
    fit();
    gl_real_flush();
    Pump();

    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path png = std::filesystem::path(temp) / L"korvo-thumbnail-bench.png";
    // It starts true and every run ANDs its result in, so a single capture that writes no PNG
    // makes it false.
    bool written = true;

    std::printf("Thumbnail capture, %zu entities, 800 x 600 graphics window, %d runs (ms of wall time)\n", kEntities,
                runs);
    std::printf("%-64s %8s %8s\n", "", "median", "fastest");
    Print("CaptureThumbnail: the whole capture, PNG written",
          Time(runs,
               [&] {
                   CString path(png.c_str());
                   written = CaptureThumbnail(path) && written;
               }),
          "(goal: under 1000)");
    Print("  fit()", Time(runs, [] { fit(); }));
    Print("  MakeBoundingBoxRectangular of the visible part", Time(runs, [] {
              BBOX_PARAMS params{};
              params.allEntities = params.visibleOnly = params.inGraphicsView = true;
              double box[6] = {};
              MakeBoundingBoxRectangular(&params, box, nullptr, 0, true);
          }));
    Print("  one redraw of the window (gl_real_flush)", Time(runs, [] {
              // repaint_graphics only asks for a redraw; gl_real_flush draws it now.
              repaint_graphics();
              gl_real_flush();
          }));
    Print("  copy of the window's drawing (PrintWindow of the client area)", Time(runs, [&] {
              HDC screen = GetDC(nullptr);
              HDC memory = CreateCompatibleDC(screen);
              HBITMAP bitmap = CreateCompatibleBitmap(screen, simhost::kGraphicsWidth, simhost::kGraphicsHeight);
              // The previous bitmap is selected back before the new one is deleted, and the DCs
              // are released in the reverse order of their creation.
              HGDIOBJ old = SelectObject(memory, bitmap);
              PrintWindow(graphics, memory, PW_CLIENTONLY);
              SelectObject(memory, old);
              DeleteObject(bitmap);
              DeleteDC(memory);
              ReleaseDC(nullptr, screen);
          }));
    std::error_code error;
    // The error_code overload keeps a missing PNG from throwing.
    std::filesystem::remove(png, error);
    DestroyWindow(host);
    // The failure is reported only after the file and the windows are gone, so the exit code is 1
    // with cleanup already done.
    if (!written) {
        std::fprintf(stderr, "a capture wrote no PNG\n");
        return 1;
    }
    return 0;
}

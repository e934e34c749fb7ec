// screenshot ID|dialog|main|graphics FILE.png: a picture of a window as the
// screen shows it, listed in the report. check-png and check-png-colour: the
// size and the colours of a PNG file.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "hostapi/HostUi.h"
#include "framework/AfxImages.h"
#include "framework/AfxWin.h"
#include "simhost/exe/GraphicsWindow.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/Screenshot.h"
#include "simhost/exe/WinText.h"
#include "simhost/scenario/ScenarioNumbers.h"

namespace simhost {

namespace {

using scenario::Command;

// An unquoted word "dialog", "main" or "graphics" picks that window. A quoted argument, or any
// other word, is looked up by session.Control, so a quoted "dialog" names a control. Null means no
// window was found.
HWND ScreenshotWindow(ScenarioSession& session, const Command& c)
{
    const bool word = !c.args[0].quoted;
    if (word && c.Arg(0) == "dialog") return session.Dialog();
    // Before the main frame exists there is no main window, so this gives null.
    if (word && c.Arg(0) == "main") return get_MainFrame() ? get_MainFrame()->GetSafeHwnd() : nullptr;
    if (word && c.Arg(0) == "graphics") return GraphicsWindow();
    return session.Control(c);
}

void Screenshot(ScenarioSession& session, const Command& c)
{
    HWND window = ScreenshotWindow(session, c);
    if (!window) {
        // The lookup may have recorded a failure already. A second one is added only when it has
        // not.
        if (!session.CommandFailed()) session.Fail("expected a window to take a screenshot of, but there is none");
        return;
    }
    std::wstring path = session.Path(c.Arg(1));
    try {
        // The graphics window draws itself, so that the plug-in's dialog over it stays out.
        const bool graphics = window == GraphicsWindow();
        SaveScreenshot(window, path, graphics ? ScreenshotSource::window : ScreenshotSource::screen);
        // SaveScreenshot throws on any failure, so the report lists only files that were saved.
        session.report.screenshots.push_back(Narrow(path));
    } catch (const std::exception& e) {
        // A failed screenshot becomes a failed check, and the command returns normally.
        session.Fail(std::string("expected a screenshot, but ") + e.what());
    }
}

// A PNG file's size and pixels (0xRRGGBB, rows from the top); width 0 when
// it cannot be read.
struct PngPixels {
    // A width of 0 is how ReadPng reports a file it cannot read; callers test only the width.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

PngPixels ReadPng(const std::wstring& path)
{
    PngPixels png;
    // GDI+ has to be running before a Bitmap can be made; if it cannot start, the result is
    // unreadable.
    if (!AfxEnsureGdiplus()) return png;
    Gdiplus::Bitmap bitmap(path.c_str());
    // A missing file or one GDI+ cannot decode gives width 0 and no pixels.
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return png;
    png.width = static_cast<int>(bitmap.GetWidth());
    png.height = static_cast<int>(bitmap.GetHeight());
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            Gdiplus::Color colour;
            bitmap.GetPixel(x, y, &colour);
            // GetValue gives 0xAARRGGBB, and the mask drops the alpha, so 0x80FF0000 is stored as
            // 0xFF0000. Pixel (x, y) ends up at index y * width + x.
            png.pixels.push_back(colour.GetValue() & 0xFFFFFFu);
        }
    return png;
}

void CheckPng(ScenarioSession& session, const Command& c)
{
    const PngPixels png = ReadPng(session.Path(c.Arg(0)));
    const std::string wanted = c.Arg(1) + " x " + c.Arg(2);
    if (png.width == 0)
        return session.Fail("expected a PNG of " + wanted + " pixels at " + c.Arg(0) + ", but it cannot be read");
    // The size is compared as text, so for a 640 x 480 file the arguments must be exactly "640"
    // and "480".
    session.Check(std::to_string(png.width) == c.Arg(1) && std::to_string(png.height) == c.Arg(2),
                  "the PNG " + c.Arg(0) + " to be " + wanted + " pixels",
                  "it is " + std::to_string(png.width) + " x " + std::to_string(png.height));
}

void CheckPngColour(ScenarioSession& session, const Command& c)
{
    const PngPixels png = ReadPng(session.Path(c.Arg(0)));
    if (png.width == 0) return session.Fail("expected a PNG at " + c.Arg(0) + ", but it cannot be read");
    // The colour is matched against pixels without alpha, so it has to be written as six hex
    // digits of RGB.
    const std::uint32_t colour = *scenario::ParseHex(c.Arg(1));
    std::size_t count = 0;
    // Only exact matches count; each comparison adds 0 or 1.
    for (std::uint32_t pixel : png.pixels) count += pixel == colour;
    const bool wanted = *scenario::ParseYesNo(c.Arg(2));
    // Passes when some pixel has the colour and yes was given, or none has and no was given. The
    // count is reported either way.
    session.Check((count > 0) == wanted,
                  "the PNG " + c.Arg(0) + (wanted ? " to have" : " to have no") + " pixel of colour " + c.Arg(1),
                  "it has " + std::to_string(count));
}

const CommandEntry kCommands[] = {
    {"screenshot", Screenshot},
    {"check-png", CheckPng},
    {"check-png-colour", CheckPngColour},
};

} // namespace

std::span<const CommandEntry> ScreenshotCommands() { return kCommands; }

} // namespace simhost

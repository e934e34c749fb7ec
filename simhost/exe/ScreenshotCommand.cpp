// screenshot ID|dialog|main|graphics FILE.png: a picture of a window as the
// screen shows it, listed in the report.
#include <stdexcept>

#include "hostapi/HostUi.h"
#include "framework/AfxWin.h"
#include "simhost/exe/GraphicsWindow.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/Screenshot.h"
#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

using scenario::Command;

HWND ScreenshotWindow(ScenarioSession& session, const Command& c)
{
    const bool word = !c.args[0].quoted;
    if (word && c.Arg(0) == "dialog") return session.Dialog();
    if (word && c.Arg(0) == "main") return get_MainFrame() ? get_MainFrame()->GetSafeHwnd() : nullptr;
    if (word && c.Arg(0) == "graphics") return GraphicsWindow();
    return session.Control(c);
}

void Screenshot(ScenarioSession& session, const Command& c)
{
    HWND window = ScreenshotWindow(session, c);
    if (!window) {
        if (!session.CommandFailed()) session.Fail("expected a window to take a screenshot of, but there is none");
        return;
    }
    std::wstring path = session.Path(c.Arg(1));
    try {
        // The graphics window draws itself, so that the plug-in's dialog over it stays out.
        const bool graphics = window == GraphicsWindow();
        SaveScreenshot(window, path, graphics ? ScreenshotSource::window : ScreenshotSource::screen);
        session.report.screenshots.push_back(Narrow(path));
    } catch (const std::exception& e) {
        session.Fail(std::string("expected a screenshot, but ") + e.what());
    }
}

const CommandEntry kCommands[] = {
    {"screenshot", Screenshot},
};

} // namespace

std::span<const CommandEntry> ScreenshotCommands()
{
    return kCommands;
}

} // namespace simhost

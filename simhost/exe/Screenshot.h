#pragma once
#include <string>

#include <windows.h>

namespace simhost {

// How the picture is taken: copied from the screen (what shows there, other
// windows over it included), or drawn by the window itself into the bitmap
// (WM_PRINTCLIENT: its client area, whatever covers it on the screen).
enum class ScreenshotSource { screen, window };

// Copies the window (its whole window rectangle) into a 32-bit bitmap and
// saves it as PNG. Throws std::runtime_error saying what failed.
void SaveScreenshot(HWND window, const std::wstring& path, ScreenshotSource source = ScreenshotSource::screen);

} // namespace simhost

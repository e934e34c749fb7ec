#pragma once
#include <string>

#include <windows.h>

namespace simhost {

// Copies what the window shows on the screen (its whole window rectangle)
// into a 32-bit bitmap and saves it as PNG. Throws std::runtime_error saying
// what failed.
void SaveScreenshot(HWND window, const std::wstring& path);

} // namespace simhost

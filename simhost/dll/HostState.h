#pragma once
// State of the simulated host shared between simhost.dll's sources; not part
// of its interface.
#include <windows.h>

namespace simhost {

// The host's main window set by simhost.exe (null until then).
HWND MainWindow();

} // namespace simhost

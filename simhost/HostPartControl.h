#pragma once
// What simhost.exe (the scenario runner) does to the host's current part
// besides the part's own calls: a new empty part, and opening a part file as
// the current part with the reason when it cannot be read.
#include <string>

#include "simhost/dll/SimhostApi.h"

// The current part becomes an empty one (no undo history); geo_filename is
// emptied.
SIMHOST_API void HostNewPart();
// Opens the part file as the current part (DoFileOpen without merge:
// geo_filename becomes its path). False, the part unchanged and *error the
// reason, when the file cannot be read.
SIMHOST_API bool HostLoadPart(const wchar_t* path, std::string* error);

#pragma once
// What simhost.exe (the scenario runner) does to the host's current part
// besides the part's own calls: a new empty part, and opening a part file as
// the current part with the reason when it cannot be read.
#include <cstddef>

#include "hostapi/HostApi.h"

// The current part becomes an empty one (no undo history); geo_filename is
// emptied. Failure (out of memory): the part stays as it was.
HOST_API void HostNewPart();
// Opens the part file as the current part (DoFileOpen without merge:
// geo_filename becomes its path). False, the part unchanged and the reason in
// error (zero-terminated, cut to errorSize bytes; error may be null), when
// the file cannot be read or the part cannot be made.
HOST_API bool HostLoadPart(const wchar_t* path, char* error, std::size_t errorSize);

#pragma once
// What simhost.exe (the scenario runner) and the Windows test programs do to
// the host's current part besides the plug-ins' own host calls
// (hostapi/HostPart.h): make a new part, open and save part files, read the
// part back for checks and the scenario report, and set up geometry, bits and
// the machine group. Plain functions over plain values: the part itself lives
// in simhost.dll, and no C++ library object or exception crosses the DLL
// boundary. None of them throws; each gives the failure result it names.
//
// Text comes back in a caller's buffer of `size` wide characters,
// zero-terminated and cut to fit (buffer may be null when size is 0); the
// function returns the text's whole length, so that a caller whose buffer was
// too small can ask again with a larger one. Failure: 0, the buffer empty.
#include <cstddef>
#include <cstdint>

#include "hostapi/HostApi.h"
#include "hostapi/HostTypes.h"

// --- the part and its files ---------------------------------------------------
// The current part becomes an empty one (no undo history); geo_filename is
// emptied. Failure (out of memory): the part stays as it was.
HOST_API void HostNewPart();
// Opens the part file as the current part (DoFileOpen without merge:
// geo_filename becomes its path). False, the part unchanged and the reason in
// error (zero-terminated, cut to errorSize bytes; error may be null), when
// the file cannot be read or the part cannot be made.
HOST_API bool HostLoadPart(const wchar_t* path, char* error, std::size_t errorSize);
// Writes the current part to a part file. False when it cannot be written.
HOST_API bool HostSavePart(const wchar_t* path);
// The current part's file name (as the part keeps it; geo_filename may differ
// until UpdateCurrentPartName).
HOST_API std::size_t HostGetPartName(wchar_t* buffer, std::size_t size);

// How much the current part holds.
struct HostPartCounts {
    std::size_t entities = 0;
    std::size_t levels = 0;     // levels the part knows (HostGetLevel)
    std::size_t undoSteps = 0;  // undo steps that can be taken back
    std::size_t commands = 0;   // commands started with run_FT_command (HostGetCommand)
    bool inTransaction = false; // an undo transaction is open
};
// Failure: false, counts untouched.
HOST_API bool HostGetPartCounts(HostPartCounts* counts);

// --- entities -----------------------------------------------------------------
// The entity at a position in database order, as get_ent hands it out.
// False (entity untouched) for a position past the end.
HOST_API bool HostGetEntity(std::size_t position, ent* entity);
// Appends an entity carrying only SEL_BIT_PART (an arc in a view the part
// lacks lies in the top view); returns its number, 0 on failure. No undo step
// of its own: geometry that a test sets up.
HOST_API std::uint32_t HostAddPoint(int level, std::uint8_t colour, const p_3d& point);
HOST_API std::uint32_t HostAddLine(int level, std::uint8_t colour, const p_3d& start, const p_3d& end);
HOST_API std::uint32_t HostAddArc(int level, std::uint8_t colour, const arc_3d& arc);
// Gives the entity at a position exactly these selection bits. False for a
// position past the end.
HOST_API bool HostSetEntityBits(std::size_t position, std::uint32_t bits);

// --- levels -------------------------------------------------------------------
struct HostLevelRecord {
    int number = 0;
    bool visible = true;
};
// The index-th level the part knows, in the order of level numbers. False
// (level untouched) for an index past the end.
HOST_API bool HostGetLevel(std::size_t index, HostLevelRecord* level);
HOST_API std::size_t HostGetLevelName(std::size_t index, wchar_t* buffer, std::size_t size);
// Whether entities on the level are shown; a level the part does not know is.
HOST_API bool HostIsLevelVisible(int level);

// --- machine group and commands -------------------------------------------------
// group null: the part has no current machine group. Otherwise a copy of
// group is added to the part's machine groups and becomes the current one.
// Failure: false, nothing changed.
HOST_API bool HostSetMachineGroup(const op_group* group);
// The index-th command started with run_FT_command: "application command".
HOST_API std::size_t HostGetCommand(std::size_t index, wchar_t* buffer, std::size_t size);

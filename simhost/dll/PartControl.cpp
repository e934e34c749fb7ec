// The controls of simhost/HostPartControl.h: simhost.exe's and the Windows
// test programs' way to the current part, which stays inside simhost.dll.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "hostapi/HostPart.h"
#include "simhost/HostPartControl.h"
#include "simhost/part/HostPart.h"

namespace {

// Runs a control's body; anything thrown becomes its failure result.
template <class Result, class Body>
Result Guarded(Result failure, Body body) noexcept
{
    try {
        // The body's result must convert to Result; every caller here returns the same type from
        // both paths.
        return body();
    } catch (...) {
        return failure;
    }
}

// Text for the caller's buffer, as the header says: cut to fit and
// zero-terminated; the whole length returned. text() gives nothing when
// there is no such text; that, and anything thrown, leave the buffer empty
// and return 0.
template <class Text>
std::size_t TextInto(wchar_t* buffer, std::size_t size, Text text) noexcept
{
    // The buffer is emptied first, so "no such text" and a thrown exception both leave an empty
    // string.
    if (buffer && size > 0) buffer[0] = 0;
    return Guarded(std::size_t{0}, [&] {
        const std::optional<CString> value = text();
        if (!value) return std::size_t{0};
        // The whole length is returned, not the count copied: for "Bracket" with size 5 the buffer
        // gets "Brac" and the result is 7, so a result of size or more means the text was cut.
        const auto length = static_cast<std::size_t>(value->GetLength());
        if (buffer && size > 0) {
            const std::size_t n = std::min(length, size - 1);
            std::copy_n(value->GetString(), n, buffer);
            buffer[n] = 0;
        }
        return length;
    });
}

// The reason, zero-terminated and cut to errorSize bytes, into error.
void CopyError(const std::string& reason, char* error, std::size_t errorSize)
{
    // errorSize counts bytes including the terminator; a size of 1 yields just an empty string.
    if (!error || errorSize == 0) return;
    const std::size_t n = std::min(reason.size(), errorSize - 1);
    std::copy_n(reason.begin(), n, error);
    error[n] = 0;
}

// The index-th level of the part (in number order); null past the end.
const std::pair<const int, LevelInfo>* LevelAt(std::size_t index)
{
    const auto& levels = CurrentPart().Levels();
    if (index >= levels.size()) return nullptr;
    // Reaches the index-th level by walking from the start, so the cost grows with index.
    return &*std::next(levels.begin(), static_cast<std::ptrdiff_t>(index));
}

} // namespace

// --- the part and its files -------------------------------------------------------

void HostNewPart()
{
    // Replaces the current part with a default one and clears the file name before repainting;
    // exceptions are swallowed.
    try {
        CurrentPart() = Part();
        geo_filename[0] = 0;
        repaint_graphics();
    } catch (...) {
    }
}

bool HostLoadPart(const wchar_t* path, char* error, std::size_t errorSize)
{
    try {
        if (!path) return false;
        const CString file(path);
        std::string reason;
        // On a failed load the file name and display are left alone and only the reason is copied
        // out.
        if (!CurrentPart().Load(file, &reason)) {
            CopyError(reason, error, errorSize);
            return false;
        }
        const auto& text = file.Str();
        // Longer paths are cut to 259 characters before the terminator is written.
        const std::size_t n = std::min<std::size_t>(text.size(), 259);
        std::copy_n(text.begin(), n, geo_filename);
        geo_filename[n] = 0;
        repaint_graphics();
        return true;
    } catch (...) {
        // Any exception reports one fixed reason through the same bounded copy.
        CopyError("the part could not be read", error, errorSize);
        return false;
    }
}

bool HostSavePart(const wchar_t* path)
{
    // A null path returns false without touching the part.
    return path && Guarded(false, [&] { return CurrentPart().Save(CString(path)); });
}

std::size_t HostGetPartName(wchar_t* buffer, std::size_t size)
{
    // A part always has a name, so the optional is always filled here.
    return TextInto(buffer, size, [] { return std::optional<CString>(CurrentPart().name); });
}

bool HostGetPartCounts(HostPartCounts* counts)
{
    // Reads the counts directly with no exception guard; only a null counts pointer fails.
    if (!counts) return false;
    const Part& part = CurrentPart();
    counts->entities = part.Size();
    counts->levels = part.Levels().size();
    counts->undoSteps = part.UndoSteps();
    counts->commands = part.commands.size();
    counts->inTransaction = part.InTransaction();
    return true;
}

// --- entities ---------------------------------------------------------------------

bool HostGetEntity(std::size_t position, ent* entity)
{
    const Part& part = CurrentPart();
    // position is zero-based in database order; past the end fails and leaves *entity unchanged.
    if (!entity || position >= part.Size()) return false;
    *entity = part.GetEnt(position);
    return true;
}

std::uint32_t HostAddPoint(int level, std::uint8_t colour, const p_3d& point)
{
    // Any exception gives 0; otherwise the result is whatever AddPoint returns.
    return Guarded(std::uint32_t{0}, [&] { return CurrentPart().AddPoint(level, colour, point); });
}

std::uint32_t HostAddLine(int level, std::uint8_t colour, const p_3d& start, const p_3d& end)
{
    return Guarded(std::uint32_t{0}, [&] { return CurrentPart().AddLine(level, colour, start, end); });
}

std::uint32_t HostAddArc(int level, std::uint8_t colour, const arc_3d& arc)
{
    return Guarded(std::uint32_t{0}, [&] { return CurrentPart().AddArc(level, colour, arc); });
}

bool HostSetEntityBits(std::size_t position, std::uint32_t bits)
{
    return Guarded(false, [&] {
        Part& part = CurrentPart();
        // A position past the end returns false with no change.
        if (position >= part.Size()) return false;
        part.SetEntityBits(position, bits);
        return true;
    });
}

// --- levels -----------------------------------------------------------------------

bool HostGetLevel(std::size_t index, HostLevelRecord* level)
{
    const auto* found = LevelAt(index);
    // A null record or an index past the last level both fail, with nothing written.
    if (!level || !found) return false;
    level->number = found->first;
    level->visible = found->second.visible;
    return true;
}

std::size_t HostGetLevelName(std::size_t index, wchar_t* buffer, std::size_t size)
{
    return TextInto(buffer, size, [&]() -> std::optional<CString> {
        const auto* found = LevelAt(index);
        if (!found) return std::nullopt;
        return found->second.name;
    });
}

bool HostIsLevelVisible(int level) { return CurrentPart().IsLevelVisible(level); }

// --- machine group and commands -----------------------------------------------------

bool HostSetMachineGroup(const op_group* group)
{
    // A non-null group is copied to the end and made current; for example, with two groups the new
    // one gets index 2. Null only sets the index to -1, leaving the stored groups in place.
    return Guarded(false, [&] {
        Part& part = CurrentPart();
        if (group) part.Groups().push_back(*group);
        part.SetCurrentGroupIndex(group ? static_cast<int>(part.Groups().size()) - 1 : -1);
        return true;
    });
}

std::size_t HostGetCommand(std::size_t index, wchar_t* buffer, std::size_t size)
{
    return TextInto(buffer, size, [&]() -> std::optional<CString> {
        const auto& commands = CurrentPart().commands;
        if (index >= commands.size()) return std::nullopt;
        // The text is the command's application and command name joined by one space.
        return commands[index].application + L" " + commands[index].command;
    });
}

#pragma once
// Files and file names for the tool: whole files in, by the names the
// operating system uses (bytes, normally UTF-8, on Linux; UTF-16 on Windows).
// Fixture files are read and written through the library (FixtureFileAccess.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/CString.h"

// The name as the user should read it, in UTF-8 and on one line: a byte that
// is no part of valid UTF-8 shows as \xFF, a control character as \n, \r, \t
// or \x1B, so that a message stays one line of readable text.
std::string DisplayPath(const std::filesystem::path& path);

// The most the tool reads of a file: far beyond any fixture file the plug-ins
// write (a JSON document takes about twice the bytes of its fixture file).
constexpr std::uintmax_t kMaxFixtureFileBytes = std::uintmax_t(64) << 20;
constexpr std::uintmax_t kMaxJsonFileBytes = std::uintmax_t(256) << 20;

// Raises SmkError, before anything opens the file, when the path names
// something other than a regular file (or a link to one), which could block
// or never end: "is not a regular file" (a device, a FIFO, a socket), "cannot
// read the file: it is a folder, not a file", or a file larger than maxBytes.
// A path that does not exist passes, so that opening it says so.
void RequireRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The whole content of a regular file of at most maxBytes. Raises SmkError
// as RequireRegularFile does, or "cannot read the file: ...".
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The name as the library's functions take it. On Linux a name that is not
// UTF-8 travels losslessly (FromNativePath), so every file can be opened.
CString ToCString(const std::filesystem::path& path);

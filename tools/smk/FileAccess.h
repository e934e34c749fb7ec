#pragma once
// Files and file names for the tool: whole files in, by the names the
// operating system uses (bytes, normally UTF-8, on Linux; UTF-16 on Windows).
// Fixture files are read and written through the library (FixtureFileAccess.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/CString.h"

// The name as the user should read it, in UTF-8.
std::string DisplayPath(const std::filesystem::path& path);

// The whole content of a file. Raises SmkError ("cannot read the file: ...").
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// The name as the library's functions take it. On Linux a name that is not
// UTF-8 travels losslessly (FromNativePath), so every file can be opened.
CString ToCString(const std::filesystem::path& path);

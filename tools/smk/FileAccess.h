#pragma once
// Files and file names for the tool: whole files in and out, by the names the
// operating system uses (bytes, normally UTF-8, on Linux; UTF-16 on Windows).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The name as the user should read it, in UTF-8.
std::string DisplayPath(const std::filesystem::path& path);

// The whole content of a file. Raises SmkError ("cannot read the file: ...").
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Puts bytes in the file, replacing any file of that name only once they are
// all written: they go to a new file beside it, which is then renamed over
// it. On failure the old file is untouched and no new file is left behind.
// Raises SmkError ("cannot write the file: ...").
void WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

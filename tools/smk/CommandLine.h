#pragma once
// The program's arguments, as byte strings for the command-line parser and
// back as file names.
//
// Linux hands a program its arguments as bytes, which are file names as they
// are. Windows hands them as UTF-16, where a file name may hold a surrogate
// without its partner; they are carried as WTF-8 (UTF-8 that also encodes
// such a surrogate in the three-byte form; see framework/TextEncoding.h) so
// that every name survives the trip through the parser.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CString.h"

// argv on Linux; the process's UTF-16 command line on Windows.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The file name that an argument of ProgramArguments names.
std::filesystem::path PathFromArgument(const std::string& argument);

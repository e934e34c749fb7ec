/*
 * Turns the process's arguments into byte strings for the parser, and those strings back into
 * paths. On Linux the bytes pass unchanged; on Windows they go through WTF-8, so no UTF-16 name is
 * lost.
 */
#include "tools/smk/CommandLine.h"

#include "framework/TextEncoding.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If Windows cannot split the command line, no arguments are returned.
    if (!wide) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(ToWtf8(CString(wide[i])));
    LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

std::filesystem::path PathFromArgument(const std::string& argument)
{
#ifdef _WIN32
    return std::filesystem::path(FromWtf8(argument).Str());
#else
    return std::filesystem::path(argument);
#endif
}

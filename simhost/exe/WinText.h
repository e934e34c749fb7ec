#pragma once
// Text and path conversions of simhost.exe: UTF-8 (scenario scripts and
// reports) to and from UTF-16 (Windows), and paths as a scenario writes them
// to full Windows paths.
#include <string>

#include <windows.h>

namespace simhost {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
std::string Narrow(const wchar_t* text);

// A path from a scenario or the command line as Windows takes it: "/x/y"
// (a path of the Linux side, under Wine) becomes "Z:\x\y"; a relative path is
// taken from base; forward slashes become backslashes.
std::wstring ToWindowsPath(const std::wstring& path, const std::wstring& base);

// The folder part of a path ("C:\a\b.txt" -> "C:\a").
std::wstring FolderOf(const std::wstring& path);

// Makes the folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::wstring& folder);

// The system's words for an error code, without the line end.
std::wstring SystemMessage(DWORD error);

// The window's text / class name.
std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);

} // namespace simhost

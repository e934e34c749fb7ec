/*
 * Converts text between UTF-8 and UTF-16 with the Windows code-page calls. It turns scenario paths
 * into full Windows paths, splits off and creates folders, and turns error codes and windows into
 * readable text. The functions share no state. FolderOf and MakeFolders are used together before a
 * file is written into a folder that may not exist yet.
 */
#include "simhost/exe/WinText.h"

#include <shlobj.h>

#include <vector>

namespace simhost {

std::wstring Widen(const std::string& text)
{
    // An empty input returns at once, because a conversion of zero characters is reported as a
    // failure.
    if (text.empty()) return {};
    // The first call, with no buffer, only measures the result in UTF-16 units; the second call
    // fills a string of exactly that length.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty()) return {};
    int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::string Narrow(const wchar_t* text) { return text ? Narrow(std::wstring(text)) : std::string(); }

std::wstring ToWindowsPath(const std::wstring& path, const std::wstring& base)
{
    std::wstring result = path;
    for (auto& c : result)
        if (c == L'/') c = L'\\';
    // The test looks at the path as given. "/tmp/a.png" becomes "Z:\tmp\a.png", while "//srv/x"
    // becomes "\\srv\x" and is then treated as a UNC path.
    if (!path.empty() && path[0] == L'/' && !(path.size() > 1 && path[1] == L'/')) {
        result = L"Z:" + result;
    } else {
        // Any drive-letter form ("C:..." ) or UNC start counts as absolute and is not joined to
        // base.
        bool absolute = (result.size() >= 2 && result[1] == L':') ||
            (result.size() >= 2 && result[0] == L'\\' && result[1] == L'\\');
        if (!absolute && !base.empty()) {
            std::wstring joined = base;
            // base "C:\s" and "out\a.png" give "C:\s\out\a.png". A base that already ends in "\"
            // gets no second one.
            if (joined.back() != L'\\') joined += L'\\';
            result = joined + result;
        }
    }
    wchar_t full[MAX_PATH * 4];
    DWORD length = GetFullPathNameW(result.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    // GetFullPathNameW resolves "." and "..". If it fails or the result does not fit, the path is
    // returned unresolved.
    if (length > 0 && length < std::size(full)) result.assign(full, length);
    return result;
}

std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L".";
    // "C:\a.txt" gives "C:\", keeping the root's backslash. "C:\a\b.txt" gives "C:\a".
    if (slash == 2 && path.size() > 1 && path[1] == L':') return path.substr(0, 3);
    return path.substr(0, slash);
}

bool MakeFolders(const std::wstring& folder)
{
    if (folder.empty()) return false;
    DWORD attributes = GetFileAttributesW(folder.c_str());
    // An existing path counts only when it is a folder; a file of that name gives false.
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The result of the call is ignored. Success is judged by checking the folder again
    // afterwards.
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring SystemMessage(DWORD error)
{
    wchar_t* buffer = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When the system has no text for the code, the result reads, for example, "error 5".
    std::wstring text = length && buffer ? std::wstring(buffer, length) : L"error " + std::to_wstring(error);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring WindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    // The two extra characters leave room for the terminator. got, not length, sets the size of
    // the result.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 2);
    int got = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return std::wstring(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
}

std::wstring ClassName(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

} // namespace simhost

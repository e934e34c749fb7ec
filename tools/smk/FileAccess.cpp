/*
 * Reads whole files for the tool under a byte limit, refusing anything but a regular file before
 * it is opened, and renders paths as one line of UTF-8 for messages. RequireRegularFile checks
 * type and size by status. ReadWholeFile calls it, then reads in 64 KiB chunks and checks the
 * limit again as bytes arrive. Failures become SmkError with the system's own text appended.
 */
#include "tools/smk/FileAccess.h"

#include <string_view>

#include "framework/CString.h"
#include "framework/OsFile.h"
#include "framework/TextEncoding.h"
#include "library/DeviceName.h"
#include "tools/smk/SmkError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

std::string SystemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When no text comes back, message stays empty and the numeric form is returned below.
    std::wstring message(text ? text : L"", length);
    if (text) LocalFree(text);
    // Trailing line breaks, spaces and full stops are trimmed, so the text ends cleanly after the
    // ": " it is joined to.
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    if (message.empty()) return "system error " + std::to_string(error);
    return ToUtf8(CString(message));
}

[[noreturn]] void ThrowLastError(const char* what)
{
    throw SmkError(std::string(what) + ": " + SystemMessage(GetLastError()));
}

#else

[[noreturn]] void ThrowErrno(const char* what, int error)
{
    throw SmkError(std::string(what) + ": " + std::strerror(error));
}

#endif

} // namespace

namespace {

void AppendByteEscape(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

std::string EscapedForDisplay(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A byte of 0x80 or more starts a multibyte sequence. DecodeUtf8 moves i past the sequence
        // only when it is valid; otherwise one byte is escaped and decoding resumes at the next
        // byte. For example, 0xC3 followed by a space gives \xC3 and then the space.
        if (byte >= 0x80) {
            const std::size_t start = i;
            if (DecodeUtf8(bytes, i)) {
                out.append(bytes.substr(start, i - start));
            } else {
                AppendByteEscape(out, byte);
                ++i;
            }
            continue;
        }
        ++i;
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendByteEscape(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

[[noreturn]] void ThrowTooLarge(std::uintmax_t maxBytes)
{
    // maxBytes >> 20 gives whole MiB, so 64 << 20 shows as 64.
    throw SmkError("is larger than " + std::to_string(maxBytes >> 20) + " MiB, more than the tool reads");
}

} // namespace

std::string DisplayPath(const fs::path& path)
{
#ifdef _WIN32
    // WTF-8 keeps an unpaired surrogate, which then shows as its three bytes.
    return EscapedForDisplay(ToWtf8(CString(path.wstring())));
#else
    return EscapedForDisplay(path.string());
#endif
}

CString ToCString(const fs::path& path)
{
#ifdef _WIN32
    return CString(path.wstring());
#else
    return FromNativePath(path.string());
#endif
}

void RequireRegularFile(const fs::path& path, std::uintmax_t maxBytes)
{
#ifdef _WIN32
    // Windows opens the device for such a name in any folder (a console or a
    // serial port would block the read), and reports no file status for it.
    if (IsWindowsDeviceName(ToCString(path.filename())))
        throw SmkError("is not a regular file: Windows takes its name for a device");
#endif
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing path passes so that the open which follows reports it with the system's message.
    // fs::status follows links, so a link to a regular file passes.
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none) return;
    if (status.type() == fs::file_type::directory) throw SmkError("cannot read the file: it is a folder, not a file");
    if (status.type() != fs::file_type::regular) throw SmkError("is not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    // A size that cannot be read is not an error here; the read loop below still enforces the
    // limit.
    if (!error && size > maxBytes) ThrowTooLarge(maxBytes);
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path, std::uintmax_t maxBytes)
{
    constexpr const char* kWhat = "cannot read the file";
    RequireRegularFile(path, maxBytes);

    std::vector<std::uint8_t> bytes;
    // The 64 KiB chunk lives on the stack and is appended piece by piece.
    std::uint8_t chunk[65536];
#ifdef _WIN32
    OsFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) ThrowLastError(kWhat);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) ThrowLastError(kWhat);
        if (got == 0) break;
        if (bytes.size() + got > maxBytes) ThrowTooLarge(maxBytes); // it grew since it was measured
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
#else
    // O_CLOEXEC keeps the descriptor from passing to a child process.
    OsFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) ThrowErrno(kWhat, errno);
    for (;;) {
        ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        // A read interrupted by a signal is retried rather than reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowErrno(kWhat, errno);
        if (got == 0) break;
        // The limit is tested before each append, so no more than maxBytes are ever held.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) ThrowTooLarge(maxBytes);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
#endif
    return bytes;
}

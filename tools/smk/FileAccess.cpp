#include "tools/smk/FileAccess.h"

#include <algorithm>

#include "framework/CString.h"
#include "framework/TextEncoding.h"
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

// Name of the new file that WriteWholeFile writes before renaming it.
fs::path TemporaryBeside(const fs::path& path, unsigned long processId, int attempt)
{
    fs::path name = path.filename();
    name += ".";
    name += std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
    return path.parent_path() / (fs::path(".") += name);
}

constexpr int kAttempts = 100;

#ifdef _WIN32

std::string SystemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", length);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ' ||
                                message.back() == L'.'))
        message.pop_back();
    if (message.empty()) return "system error " + std::to_string(error);
    return ToUtf8(CString(message));
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool Close()
    {
        bool ok = true;
        if (Valid()) ok = CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_handle;
};

[[noreturn]] void ThrowLastError(const char* what)
{
    throw SmkError(std::string(what) + ": " + SystemMessage(GetLastError()));
}

#else

[[noreturn]] void ThrowErrno(const char* what, int error)
{
    throw SmkError(std::string(what) + ": " + std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return m_fd; }
    bool Close()
    {
        bool ok = true;
        if (m_fd >= 0) ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

#endif

} // namespace

std::string DisplayPath(const fs::path& path)
{
#ifdef _WIN32
    return ToUtf8(CString(path.wstring()));
#else
    return path.string();
#endif
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path)
{
    constexpr const char* kWhat = "cannot read the file";
    std::error_code error;
    if (fs::is_directory(path, error)) throw SmkError("is a folder, not a file");

    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
#ifdef _WIN32
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) ThrowLastError(kWhat);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) ThrowLastError(kWhat);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
#else
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) ThrowErrno(kWhat, errno);
    for (;;) {
        ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowErrno(kWhat, errno);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
#endif
    return bytes;
}

void WriteWholeFile(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    constexpr const char* kWhat = "cannot write the file";
#ifdef _WIN32
    const unsigned long processId = GetCurrentProcessId();
    fs::path temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kAttempts && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryBeside(path, processId, attempt);
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) ThrowLastError(kWhat);
    }
    if (created == INVALID_HANDLE_VALUE) ThrowLastError(kWhat);
    Handle file(created);

    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD put = 0;
        DWORD count = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        ok = WriteFile(file.Get(), bytes.data() + done, count, &put, nullptr) != 0 && put > 0;
        done += put;
    }
    ok = ok && FlushFileBuffers(file.Get()) != 0;
    ok = file.Close() && ok;
    ok = ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        SetLastError(error);
        ThrowLastError(kWhat);
    }
#else
    const auto processId = static_cast<unsigned long>(::getpid());
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        temporary = TemporaryBeside(path, processId, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) ThrowErrno(kWhat, errno);
    }
    if (fd < 0) ThrowErrno(kWhat, EEXIST);
    Descriptor file(fd);

    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) error = errno;
        else done += static_cast<std::size_t>(put);
    }
    if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
    if (!file.Close() && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        ThrowErrno(kWhat, error);
    }
#endif
}

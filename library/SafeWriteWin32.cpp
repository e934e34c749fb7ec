// The safe write on Windows: a new file beside the target, moved over it.
#include "library/SafeWrite.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "framework/OsFile.h"
#include "framework/TextEncoding.h"

namespace {

constexpr int kAttempts = 100;

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        auto count = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file, bytes.data() + done, count, &put, nullptr)) return false;
        if (put == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += put;
    }
    return true;
}

} // namespace

FileWriteResult WriteFileSafely(const CString& path, std::span<const std::uint8_t> bytes)
{
    FileWriteResult result;
    result.path = path;
    auto fail = [&](FileWriteResult::Failure failure, DWORD error) {
        result.failure = failure;
        result.osError = static_cast<long>(error);
        return result;
    };

    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(FileWriteResult::Failure::targetIsFolder, ERROR_ACCESS_DENIED);

    // A reader holding the old file with exclusive sharing keeps it: the
    // write fails before anything is written, as a file in use. (The move
    // below would fail as well, but only as access denied.)
    HANDLE existing = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE)
        CloseHandle(existing);
    else if (GetLastError() == ERROR_SHARING_VIOLATION)
        return fail(FileWriteResult::Failure::replace, GetLastError());

    // Nobody else may open the new file while it is being written.
    const std::string pid = std::to_string(GetCurrentProcessId());
    CString temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kAttempts && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryPathBeside(path, FromUtf8(pid + "-" + std::to_string(attempt)));
        created = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return fail(FileWriteResult::Failure::createTemporary, GetLastError());
    }
    if (created == INVALID_HANDLE_VALUE) return fail(FileWriteResult::Failure::createTemporary, ERROR_FILE_EXISTS);
    OsFile file(created);

    DWORD error = 0;
    if (!WriteAll(file.Get(), bytes) || !FlushFileBuffers(file.Get())) error = GetLastError();
    if (!file.Close() && error == 0) error = GetLastError();
    if (error != 0) {
        DeleteFileW(temporary);
        return fail(FileWriteResult::Failure::writeTemporary, error);
    }
    if (!MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        DeleteFileW(temporary);
        return fail(FileWriteResult::Failure::replace, error);
    }
    return result;
}

/*
 * Implements CFile over a Win32 handle opened with CreateFileW. Open maps the mode, share and
 * create flags to its access, share and creation arguments, and keeps GetLastError in
 * m_lastOsError on failure. Later failures go through ThrowOsError, which maps the code with
 * OsErrorToException into a CFileException that names the file. m_handle is nullptr whenever no
 * file is open.
 */
#include "framework/CFile.h"

#include <windows.h>

#include "framework/Exceptions.h"

// This mapping tells lock violations apart from sharing violations and folds both disk-full codes
// into diskFull.
int CFileException::OsErrorToException(long osError)
{
    switch (static_cast<DWORD>(osError)) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return CFileException::badPath;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    default: return CFileException::genericException;
    }
}

CFile::~CFile()
{
    if (m_handle) CloseHandle(m_handle);
}

bool CFile::Open(PCXSTR fileName, unsigned openFlags)
{
    Close();
    m_fileName = fileName;

    DWORD access = GENERIC_READ;
    // 0 and the unused value 3 both give read-only access.
    if ((openFlags & 3) == modeWrite) access = GENERIC_WRITE;
    if ((openFlags & 3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;

    DWORD share = 0; // shareExclusive and shareCompat
    switch (openFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }

    DWORD creation = OPEN_EXISTING;
    // Without modeCreate a missing file fails; with it the file is truncated unless modeNoTruncate
    // asks to keep its contents.
    if (openFlags & modeCreate) creation = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    // The wide path goes straight to the API, since XCHAR is wchar_t on Windows.
    HANDLE handle = CreateFileW(fileName, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        m_lastOsError = static_cast<long>(GetLastError());
        return false;
    }
    // INVALID_HANDLE_VALUE is never stored, so Close and IsOpen can test against nullptr.
    m_handle = handle;
    return true;
}

void CFile::Close()
{
    if (m_handle) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
}

bool CFile::IsOpen() const { return m_handle != nullptr; }

unsigned CFile::Read(void* buffer, unsigned count)
{
    DWORD done = 0;
    // A single ReadFile call; done is the count it reports, which is 0 at end of file.
    if (!ReadFile(m_handle, buffer, count, &done, nullptr)) ThrowOsError(static_cast<long>(GetLastError()));
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    DWORD done = 0;
    if (!WriteFile(m_handle, buffer, count, &done, nullptr)) ThrowOsError(static_cast<long>(GetLastError()));
    // A write that succeeds but stores fewer bytes than asked is reported as a full disk.
    if (done != count) ThrowOsError(ERROR_DISK_FULL);
}

void CFile::Flush()
{
    if (m_handle && !FlushFileBuffers(m_handle)) ThrowOsError(static_cast<long>(GetLastError()));
}

std::uint64_t CFile::Seek(std::int64_t offset, unsigned from)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    // from is passed as the move method; begin, current and end have the values of FILE_BEGIN,
    // FILE_CURRENT and FILE_END (0, 1, 2).
    if (!SetFilePointerEx(m_handle, distance, &position, from)) ThrowOsError(static_cast<long>(GetLastError()));
    return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t CFile::GetPosition() const
{
    LARGE_INTEGER zero{};
    LARGE_INTEGER position;
    if (!SetFilePointerEx(m_handle, zero, &position, FILE_CURRENT)) ThrowOsError(static_cast<long>(GetLastError()));
    return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_handle, &size)) ThrowOsError(static_cast<long>(GetLastError()));
    return static_cast<std::uint64_t>(size.QuadPart);
}

void CFile::ThrowOsError(long osError) const
{
    throw CFileException(CFileException::OsErrorToException(osError), osError, m_fileName);
}

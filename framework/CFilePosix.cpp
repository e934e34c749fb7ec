/*
 * Implements CFile over a POSIX descriptor. Open turns the mode, create and share flags into
 * open(2) flags and an flock; when it fails it returns false and keeps errno in m_lastOsError.
 * Once the file is open, failures go through ThrowOsError, which maps errno with
 * OsErrorToException into a CFileException that names the file.
 */
#include "framework/CFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/Exceptions.h"
#include "framework/TextEncoding.h"

// EWOULDBLOCK is what a refused non-blocking flock reports, so a lock held elsewhere shows as a
// sharing violation. EISDIR is the code Open sets itself for a directory. Any code not listed
// gives genericException.
int CFileException::OsErrorToException(long osError)
{
    switch (osError) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR: return CFileException::accessDenied;
    case EWOULDBLOCK: return CFileException::sharingViolation;
    case ENOSPC: return CFileException::diskFull;
    default: return CFileException::genericException;
    }
}

CFile::~CFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

// Any open file is closed first, so a failed Open leaves the object closed with m_fileName already
// set to the new name.
bool CFile::Open(PCXSTR fileName, unsigned openFlags)
{
    Close();
    m_fileName = fileName;

    // The low two bits choose the access; 0 and the unused value 3 both open read-only.
    int flags = O_RDONLY;
    if ((openFlags & 3) == modeWrite) flags = O_WRONLY;
    if ((openFlags & 3) == modeReadWrite) flags = O_RDWR;
    // Truncation happens only with modeCreate; without modeCreate the file must already exist.
    if (openFlags & modeCreate) flags |= O_CREAT | ((openFlags & modeNoTruncate) ? 0 : O_TRUNC);

    int fd = ::open(ToNativePath(m_fileName).c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_lastOsError = errno;
        return false;
    }
    struct stat info {};
    // open succeeds on a directory opened for reading, so this stat check is what turns that case
    // into a failure.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        m_lastOsError = EISDIR;
        return false;
    }
    // Exclusive sharing becomes an advisory lock, the nearest POSIX has.
    if ((openFlags & 0x70) == shareExclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which could overwrite it.
        m_lastOsError = errno;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CFile::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CFile::IsOpen() const { return m_fd >= 0; }

unsigned CFile::Read(void* buffer, unsigned count)
{
    unsigned done = 0;
    // Retries after a signal interrupts the read and loops over partial reads; it stops early only
    // when read returns 0 at end of file.
    while (done < count) {
        ssize_t got = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowOsError(errno);
        if (got == 0) break;
        done += static_cast<unsigned>(got);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    unsigned done = 0;
    while (done < count) {
        ssize_t put = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) ThrowOsError(errno);
        done += static_cast<unsigned>(put);
    }
}

void CFile::Flush()
{
    // fsync gives EINVAL for a descriptor that cannot be synchronised, and that error is ignored;
    // on a closed file this does nothing.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL) ThrowOsError(errno);
}

std::uint64_t CFile::Seek(std::int64_t offset, unsigned from)
{
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // A from outside 0–2 is treated as begin.
    off_t position = ::lseek(m_fd, offset, whence[from > 2 ? 0 : from]);
    if (position < 0) ThrowOsError(errno);
    return static_cast<std::uint64_t>(position);
}

std::uint64_t CFile::GetPosition() const
{
    off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0) ThrowOsError(errno);
    return static_cast<std::uint64_t>(position);
}

std::uint64_t CFile::GetLength() const
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) ThrowOsError(errno);
    return static_cast<std::uint64_t>(info.st_size);
}

void CFile::ThrowOsError(long osError) const
{
    throw CFileException(CFileException::OsErrorToException(osError), osError, m_fileName);
}

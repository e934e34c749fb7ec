// The safe write on Linux: a new file beside the target, renamed over it.
#include "library/SafeWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/OsFile.h"
#include "framework/TextEncoding.h"

namespace {

// Temporary names are tried as pid-0 through pid-99; a name that already exists moves the loop on
// to the next one.
constexpr int kAttempts = 100;

// Returns 0 once every byte is written, or the errno of the failing write. It loops because write
// may accept fewer bytes than asked, and it retries after EINTR. An empty span writes nothing and
// returns 0.
int WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

} // namespace

FileWriteResult WriteFileSafely(const CString& path, std::span<const std::uint8_t> bytes)
{
    FileWriteResult result;
    result.path = path;
    auto fail = [&](FileWriteResult::Failure failure, int error) {
        result.failure = failure;
        result.osError = error;
        return result;
    };

    const std::string target = ToNativePath(path);
    struct stat info {};
    // A failing stat, such as for a target that does not exist yet, is no error: the target is
    // then created.
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return fail(FileWriteResult::Failure::targetIsFolder, EISDIR);

    // A reader holding the old file with exclusive sharing (CFile's advisory
    // lock) keeps it: the write fails instead of pulling it away.
    OsFile old(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    // A target that cannot be opened, because it is missing or unreadable, skips the lock check.
    if (old.Valid() && ::flock(old.Get(), LOCK_EX | LOCK_NB) != 0)
        return fail(FileWriteResult::Failure::replace, errno);

    const std::string pid = std::to_string(::getpid());
    std::string temporary;
    int created = -1;
    for (int attempt = 0; attempt < kAttempts && created < 0; ++attempt) {
        temporary = ToNativePath(TemporaryPathBeside(path, FromUtf8(pid + "-" + std::to_string(attempt))));
        // O_EXCL makes the open fail with EEXIST rather than reuse an existing file; the umask
        // narrows 0666.
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (created < 0 && errno != EEXIST) return fail(FileWriteResult::Failure::createTemporary, errno);
    }
    if (created < 0) return fail(FileWriteResult::Failure::createTemporary, EEXIST);
    OsFile file(created);

    int error = WriteAll(file.Get(), bytes);
    if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
    // A close error is kept only when nothing failed before it, so the first error is the one
    // reported.
    if (!file.Close() && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fail(FileWriteResult::Failure::writeTemporary, error);
    }
    // The rename puts the new file in place under the target's name in one step.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return fail(FileWriteResult::Failure::replace, error);
    }
    return result;
}

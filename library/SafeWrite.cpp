// The words for a failed safe write, and the temporary file's name.
#include "library/SafeWrite.h"

#include <algorithm>
#include <string>

#include "framework/Exceptions.h"
#include "framework/TextEncoding.h"

namespace {

// The code is printed as unsigned long, so a negative code shows as a large positive number.
CString SystemError(long osError)
{
    return FromUtf8(" (system error " + std::to_string(static_cast<unsigned long>(osError)) + ")");
}

} // namespace

CString FileWriteResult::Reason() const
{
    // The system code is mapped once to the framework's cause; each failure kind has its own words
    // for some causes and falls back to a general phrase with the raw code appended.
    const int cause = CFileException::OsErrorToException(osError);
    switch (failure) {
    case Failure::none: return {};
    case Failure::targetIsFolder: return WIDE("it is a folder, not a file");
    case Failure::createTemporary:
        if (cause == CFileException::fileNotFound || cause == CFileException::badPath)
            return WIDE("its folder does not exist");
        if (cause == CFileException::accessDenied) return WIDE("its folder cannot be written to");
        if (cause == CFileException::diskFull) return WIDE("the disk is full");
        return CString(WIDE("no new file can be made in its folder")) + SystemError(osError);
    case Failure::writeTemporary:
        if (cause == CFileException::diskFull) return WIDE("the disk is full");
        return CString(WIDE("writing the new content failed")) + SystemError(osError);
    case Failure::replace:
        // Sharing and lock violations both read as another program using the file.
        if (cause == CFileException::sharingViolation || cause == CFileException::lockViolation)
            return WIDE("another program is using it");
        if (cause == CFileException::accessDenied) return WIDE("it cannot be replaced: access to it was denied");
        return CString(WIDE("the new content could not take its place")) + SystemError(osError);
    }
    return {};
}

CString FileWriteResult::Message() const
{
    // With fileKind "fixture file" this reads "The fixture file <path> could not be written: the
    // disk is full."
    return CString(WIDE("The ")) + fileKind + WIDE(" ") + path + WIDE(" could not be written: ") + Reason() + WIDE(".");
}

CString TemporaryPathBeside(const CString& path, const CString& unique)
{
    // Only the last separator counts, and on Windows a backslash counts as well. With no
    // separator, the -1 from ReverseFind makes the folder empty and the name the whole path:
    // "a.smk" with "7" gives ".a.smk.7.tmp".
    int separator = path.ReverseFind(WIDE('/'));
#ifdef _WIN32
    separator = std::max(separator, path.ReverseFind(WIDE('\\')));
#endif
    const CString folder = path.Left(separator + 1);
    const CString name = path.Mid(separator + 1);
    return folder + WIDE(".") + name + WIDE(".") + unique + WIDE(".tmp");
}

#pragma once
// Writing a whole file so that a failure never leaves it half written or
// gone: the new bytes go into a temporary file in the same folder, which
// takes the old file's place only once it is complete, flushed and closed.
#include <cstdint>
#include <span>

#include "framework/CString.h"

struct FileWriteResult {
    // What went wrong; the old file is untouched after each of them.
    enum class Failure {
        none,
        targetIsFolder,  // the path names a folder
        createTemporary, // no new file could be made in the target's folder
        writeTemporary,  // writing, flushing or closing the new file failed
        replace,         // the new file could not take the old one's place
    };

    Failure failure = Failure::none;
    long osError = 0;                // the system's error code of the failed step (errno, GetLastError)
    CString path;                    // the file that was to be written
    CString fileKind = WIDE("file"); // how the message names it

    explicit operator bool() const { return failure == Failure::none; }
    // Why, as the end of a sentence about the file: "another program is using it".
    CString Reason() const;
    // "The file <path> could not be written: <reason>."
    CString Message() const;
};

// Writes bytes as the whole content of path, replacing any file there. A file
// that another program holds open with exclusive sharing is not replaced. On
// failure the temporary file is removed and the old file is left as it was.
// Raises only std::bad_alloc.
FileWriteResult WriteFileSafely(const CString& path, std::span<const std::uint8_t> bytes);

// The name of the temporary file for path and a number that makes it unique:
// ".<name>.<number>.tmp" in the same folder.
CString TemporaryPathBeside(const CString& path, const CString& unique);

#pragma once
// The framework's exception classes. They are thrown by value and caught by
// reference (the original framework throws pointers; values cannot leak).
#include <cstdint>
#include <exception>
#include <string>

#include "framework/CString.h"

class CException : public std::exception {
public:
    const char* what() const noexcept override { return m_message.c_str(); }

protected:
    explicit CException(std::string message) : m_message(std::move(message)) {}
    std::string m_message;
};

class CMemoryException : public CException {
public:
    CMemoryException() : CException("out of memory") {}
};

class CArchiveException : public CException {
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    // offset: where in the stream the failing value began (end of file), or
    // where the archive stood when it was misused.
    CArchiveException(int cause, CString fileName, std::uint64_t offset = 0);

    int m_cause;
    CString m_strFileName;
    std::uint64_t m_offset;
};

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(int cause, long osError, CString fileName);

    // The cause for an error code of the operating system (errno on Linux,
    // GetLastError on Windows).
    static int OsErrorToException(long osError);

    int m_cause;
    long m_lOsError;
    CString m_strFileName;
};

// The user's words for why a file could not be used, as the end of a sentence
// about it: "it does not exist", "another program is using it".
CString DescribeFileCause(int cause, long osError);

// The user's words for an exception. Part of the static core, so it runs in
// the module that caught the exception: each module links its own C++
// runtime, and only that runtime can look inside the exception.
CString AfxDescribeException(const std::exception& e);

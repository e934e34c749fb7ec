#pragma once
// The framework's binary file: an operating-system file opened by wide path.
#include <cstdint>

#include "framework/CString.h"

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x0100,
        modeCreate = 0x1000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // False when the file cannot be opened; the reason is in GetLastOsError().
    virtual bool Open(PCXSTR fileName, unsigned openFlags);
    virtual void Close();
    virtual bool IsOpen() const;

    // Reads up to count bytes; fewer only at the end of the file.
    virtual unsigned Read(void* buffer, unsigned count);
    // Writes everything or raises CFileException.
    virtual void Write(const void* buffer, unsigned count);
    virtual void Flush();

    virtual std::uint64_t Seek(std::int64_t offset, unsigned from);
    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;

    const CString& GetFilePath() const { return m_fileName; }
    long GetLastOsError() const { return m_lastOsError; }

protected:
    [[noreturn]] void ThrowOsError(long osError) const;

    CString m_fileName;
    long m_lastOsError = 0;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

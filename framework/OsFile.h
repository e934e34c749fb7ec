#pragma once
// An open file of the operating system (a Windows handle, a POSIX descriptor)
// that is closed when it goes, for code that works below CFile: the safe
// write of the library and the smk tool's reads.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

class OsFile {
public:
#ifdef _WIN32
    using Native = HANDLE;
    static inline const Native kNone = INVALID_HANDLE_VALUE;
#else
    using Native = int;
    static constexpr Native kNone = -1;
#endif

    explicit OsFile(Native file) : m_file(file) {}
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    ~OsFile() { Close(); }

    Native Get() const { return m_file; }
    bool Valid() const { return m_file != kNone; }
    // False, with the system's last error (errno) set, when closing reports
    // an error; closing an invalid file succeeds.
    bool Close()
    {
        bool ok = true;
#ifdef _WIN32
        if (Valid()) ok = ::CloseHandle(m_file) != 0;
#else
        if (Valid()) ok = ::close(m_file) == 0;
#endif
        m_file = kNone;
        return ok;
    }

private:
    Native m_file;
};

#pragma once
// The framework's binary archive: buffered little-endian values and strings
// in the framework's archive string form, over a CFile, in one direction.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "framework/CFile.h"
#include "framework/CString.h"

static_assert(std::endian::native == std::endian::little, "the archive copies values in host byte order");

class CArchive {
public:
    enum Mode : unsigned { store = 0, load = 1 };

    CArchive(CFile* file, unsigned mode, int bufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Flushes what is still buffered if Close was not called; errors are dropped.
    ~CArchive();

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    // Storing: writes the buffer to the file. Afterwards the archive is unusable.
    void Close();
    void Flush();

    // Reads up to count bytes; fewer only at the end of the data.
    unsigned Read(void* buffer, unsigned count);
    void Write(const void* buffer, unsigned count);

    // Bytes read or written through this archive so far.
    std::uint64_t GetPosition() const { return m_position; }
    // Loading: bytes still to be read from the file.
    std::uint64_t GetRemaining() const { return m_limit - m_position; }
    // Loading: raises the end-of-file error unless count items of itemSize
    // bytes remain, so that a corrupt length or count is caught before
    // anything is allocated for it.
    void EnsureRemaining(std::uint64_t count, std::uint64_t itemSize = 1) const;

    template <typename T>
    requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)CArchive& operator<<(T value)
    {
        CheckStoring();
        if (m_end - m_cur >= sizeof(T)) {
            std::memcpy(m_buffer.data() + m_cur, &value, sizeof(T));
            m_cur += sizeof(T);
            m_position += sizeof(T);
        } else {
            Write(&value, sizeof(T));
        }
        return *this;
    }

    template <typename T>
    requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)CArchive& operator>>(T& value)
    {
        CheckLoading();
        if (m_end - m_cur >= sizeof(T)) {
            std::memcpy(&value, m_buffer.data() + m_cur, sizeof(T));
            m_cur += sizeof(T);
            m_position += sizeof(T);
        } else {
            T complete; // a value cut off by the end of the data leaves the target alone
            ReadExact(&complete, sizeof(T));
            value = complete;
        }
        return *this;
    }

    // A bool has no fixed size in the stream; write a BYTE instead.
    CArchive& operator<<(bool) = delete;
    CArchive& operator>>(bool&) = delete;

    // Reads exactly count bytes or raises the end-of-file error at the
    // position where the value began.
    void ReadExact(void* buffer, std::size_t count);

    void CheckLoading() const
    {
        if (!m_loading) [[unlikely]]
            ThrowWrongDirection();
    }
    void CheckStoring() const
    {
        if (m_loading) [[unlikely]]
            ThrowWrongDirection();
    }

private:
    // Raises the read-only error for a loading archive, write-only for a storing one.
    [[noreturn]] void ThrowWrongDirection() const;
    [[noreturn]] void ThrowEndOfFile(std::uint64_t valueStart) const;
    void WriteBuffer();

    CFile* m_file;
    bool m_loading;
    bool m_closed = false;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_cur = 0; // next byte in the buffer
    std::size_t m_end = 0; // loading: end of the data in the buffer; storing: buffer size
    std::uint64_t m_position = 0;
    std::uint64_t m_limit = 0; // loading: bytes the file held after the archive's start
};

// The archive string form: a wide tag FF FE FF, then the length in UTF-16 code
// units (one byte below 255, FF + uint16 below 0xFFFE, else FF FFFF + uint32),
// then the code units. Strings without the wide tag are narrow, in the ANSI
// code page; a uint64 length form is accepted on reading.
CArchive& operator<<(CArchive& ar, const CString& text);
CArchive& operator>>(CArchive& ar, CString& text);

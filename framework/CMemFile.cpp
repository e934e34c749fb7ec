/*
 * Implements CMemFile's reads, writes and seeks over a byte vector and a position that may stand
 * past its end.
 */
#include "framework/CMemFile.h"

#include <algorithm>
#include <cstring>

#include "framework/Exceptions.h"

CMemFile::CMemFile(const void* data, std::size_t size)
    : m_bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size)
{
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    // After a seek past the end nothing is available, so Read returns 0.
    std::size_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    auto done = static_cast<unsigned>(std::min<std::size_t>(count, available));
    if (done) std::memcpy(buffer, m_bytes.data() + m_position, done);
    m_position += done;
    return done;
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    // Writing past the end grows the vector and zero-fills any gap: with 4 bytes and position 6,
    // writing 2 gives 8 bytes, with bytes 4 and 5 zero.
    if (m_position + count > m_bytes.size()) m_bytes.resize(m_position + count);
    if (count) std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, unsigned from)
{
    // Any from other than current or end counts from 0. A negative result throws badSeek, while a
    // position past the end is kept.
    std::int64_t base = from == current ? static_cast<std::int64_t>(m_position)
        : from == end                   ? static_cast<std::int64_t>(m_bytes.size())
                                        : 0;
    if (base + offset < 0) throw CFileException(CFileException::badSeek, 0, CString());
    m_position = static_cast<std::size_t>(base + offset);
    return m_position;
}

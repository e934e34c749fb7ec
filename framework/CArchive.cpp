/*
 * Implements the archive by placing one byte buffer between typed values and the CFile: m_cur and
 * m_end mark the buffered bytes, and m_position counts every byte passed through. When loading,
 * m_limit bounds the reads, so EnsureRemaining can reject a corrupt length before anything is
 * allocated for it. When storing, bytes collect in the buffer until it fills, or until Flush,
 * Close or the destructor writes them out. Strings are always stored in the wide form but are read
 * in either form, with narrow bytes converted by FromAnsi.
 */
#include "framework/CArchive.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/Exceptions.h"
#include "framework/TextEncoding.h"

// The buffer holds at least 16 bytes. m_limit counts only the bytes after the file's current
// position, and is 0 if that position is past the end. When storing, m_end is the buffer size, so
// m_end - m_cur is the free space.
CArchive::CArchive(CFile* file, unsigned mode, int bufferSize)
    : m_file(file), m_loading((mode & load) != 0), m_buffer(static_cast<std::size_t>(std::max(bufferSize, 16)))
{
    if (m_loading) {
        std::uint64_t length = m_file->GetLength();
        std::uint64_t start = m_file->GetPosition();
        m_limit = length > start ? length - start : 0;
    } else {
        m_end = m_buffer.size();
    }
}

CArchive::~CArchive()
{
    // Only a storing archive that has not been closed can still hold unwritten bytes.
    if (!m_closed && !m_loading) {
        try {
            WriteBuffer();
        } catch (...) {
            // A destructor must not throw; a caller that cares calls Close.
        }
    }
}

void CArchive::Close()
{
    if (m_closed) return;
    Flush();
    m_closed = true;
}

void CArchive::Flush()
{
    if (!m_loading) WriteBuffer();
}

void CArchive::WriteBuffer()
{
    if (m_cur == 0) return;
    m_file->Write(m_buffer.data(), static_cast<unsigned>(m_cur));
    m_cur = 0;
}

void CArchive::ThrowWrongDirection() const
{
    int cause = m_loading ? CArchiveException::readOnly : CArchiveException::writeOnly;
    throw CArchiveException(cause, m_file->GetFilePath(), m_position);
}

void CArchive::ThrowEndOfFile(std::uint64_t valueStart) const
{
    throw CArchiveException(CArchiveException::endOfFile, m_file->GetFilePath(), valueStart);
}

void CArchive::EnsureRemaining(std::uint64_t count, std::uint64_t itemSize) const
{
    CheckLoading();
    // Dividing instead of multiplying cannot overflow. For example, with 10 bytes remaining and
    // itemSize 2, a count of 6 exceeds 10/2 = 5 and throws.
    if (count > GetRemaining() / itemSize) ThrowEndOfFile(m_position);
}

unsigned CArchive::Read(void* buffer, unsigned count)
{
    CheckLoading();
    auto* out = static_cast<std::uint8_t*>(buffer);
    unsigned done = 0;
    while (done < count) {
        if (m_cur == m_end) {
            // Large reads bypass the buffer.
            if (count - done >= m_buffer.size()) {
                unsigned got = m_file->Read(out + done, count - done);
                done += got;
                m_position += got;
                break;
            }
            m_cur = 0;
            m_end = m_file->Read(m_buffer.data(), static_cast<unsigned>(m_buffer.size()));
            // A refill of zero bytes means the file has ended.
            if (m_end == 0) break;
        }
        std::size_t take = std::min<std::size_t>(count - done, m_end - m_cur);
        std::memcpy(out + done, m_buffer.data() + m_cur, take);
        m_cur += take;
        done += static_cast<unsigned>(take);
        m_position += take;
    }
    return done;
}

void CArchive::ReadExact(void* buffer, std::size_t count)
{
    std::uint64_t start = m_position;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        // Reads in chunks because Read takes an unsigned count.
        auto chunk = static_cast<unsigned>(std::min<std::size_t>(count, std::numeric_limits<unsigned>::max()));
        unsigned got = Read(out, chunk);
        // The error is reported at the position where the value began, not where the data ran out.
        if (got == 0) ThrowEndOfFile(start);
        out += got;
        count -= got;
    }
}

void CArchive::Write(const void* buffer, unsigned count)
{
    CheckStoring();
    if (count == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    // The position advances before any of the three paths below.
    m_position += count;
    if (count <= m_end - m_cur) {
        std::memcpy(m_buffer.data() + m_cur, in, count);
        m_cur += count;
        return;
    }
    // Buffered bytes are written first so that the file keeps the order of the calls.
    WriteBuffer();
    if (count >= m_buffer.size()) {
        m_file->Write(in, count);
        return;
    }
    std::memcpy(m_buffer.data(), in, count);
    m_cur = count;
}

namespace {

constexpr std::uint8_t kLengthEscape = 0xFF;
constexpr std::uint16_t kWideTag = 0xFFFE;
constexpr std::uint16_t kLength32 = 0xFFFF;
constexpr std::uint32_t kLength64 = 0xFFFFFFFF;

// For example, 300 is written as FF and then a uint16 300. Lengths of 0xFFFE and above need the
// 32-bit form, because a uint16 FFFE would read back as the wide tag.
void WriteLength(CArchive& ar, std::uint32_t length)
{
    if (length < kLengthEscape) {
        ar << static_cast<std::uint8_t>(length);
    } else if (length < kWideTag) {
        ar << kLengthEscape << static_cast<std::uint16_t>(length);
    } else {
        ar << kLengthEscape << kLength32 << length;
    }
}

// Returns the length in characters and whether the characters are wide.
std::uint64_t ReadLength(CArchive& ar, bool& wide)
{
    wide = false;
    std::uint8_t byteLength;
    ar >> byteLength;
    if (byteLength < kLengthEscape) return byteLength;

    std::uint16_t wordLength;
    ar >> wordLength;
    if (wordLength == kWideTag) {
        wide = true;
        ar >> byteLength;
        if (byteLength < kLengthEscape) return byteLength;
        ar >> wordLength;
    }
    if (wordLength < kLength32) return wordLength;

    std::uint32_t dwordLength;
    ar >> dwordLength;
    if (dwordLength < kLength64) return dwordLength;

    std::uint64_t qwordLength;
    ar >> qwordLength;
    return qwordLength;
}

} // namespace

CArchive& operator<<(CArchive& ar, const CString& text)
{
    ar.CheckStoring();
    ar << kLengthEscape << kWideTag;
    WriteLength(ar, static_cast<std::uint32_t>(text.GetLength()));
    static_assert(sizeof(XCHAR) == 2);
    ar.Write(text.GetString(), static_cast<unsigned>(text.GetLength()) * 2u);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& text)
{
    bool wide = false;
    std::uint64_t length = ReadLength(ar, wide);
    // The count is checked against the remaining bytes before the int limit and before any
    // allocation.
    ar.EnsureRemaining(length, wide ? 2 : 1);
    if (length > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) throw CMemoryException();

    auto count = static_cast<int>(length);
    if (wide) {
        // The string is read into a local, so a failed read leaves text unchanged.
        CString result;
        ar.ReadExact(result.GetBuffer(count), static_cast<std::size_t>(count) * 2);
        result.ReleaseBuffer(count);
        text = std::move(result);
    } else {
        std::string narrow(static_cast<std::size_t>(count), '\0');
        ar.ReadExact(narrow.data(), narrow.size());
        text = FromAnsi(narrow);
    }
    return ar;
}

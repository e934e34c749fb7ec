/*
 * Implements CString's buffer access, searching, slicing, trimming and formatting over the
 * basic_string in m_text. Positions and lengths are int; negative or out-of-range values are
 * clamped or give -1 or an empty string.
 */
#include "framework/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

PXSTR CString::GetBuffer(int minLength)
{
    // The buffer only grows, never shrinks, and any units added are zero, so GetLength is at least
    // minLength until ReleaseBuffer.
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // With -1 the length becomes the position of the first zero unit: a buffer of 10 holding "abc"
    // followed by zeros ends with length 3.
    if (newLength < 0) newLength = static_cast<int>(std::char_traits<XCHAR>::length(m_text.c_str()));
    m_text.resize(static_cast<size_t>(newLength));
}

int CString::Find(XCHAR ch, int start) const
{
    // A negative start becomes a huge size_t, so the search finds nothing and returns -1.
    auto at = m_text.find(ch, static_cast<size_t>(start));
    return at == StringType::npos ? -1 : static_cast<int>(at);
}

int CString::Find(PCXSTR sub, int start) const
{
    auto at = m_text.find(sub, static_cast<size_t>(start));
    return at == StringType::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(XCHAR ch) const
{
    auto at = m_text.rfind(ch);
    return at == StringType::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const { return CString(m_text.substr(0, static_cast<size_t>(std::max(count, 0)))); }

CString CString::Mid(int first, int count) const
{
    if (first < 0) first = 0;
    // A start at or past the end gives an empty string; a negative count takes the rest.
    if (static_cast<size_t>(first) >= m_text.size()) return CString();
    return CString(
        m_text.substr(static_cast<size_t>(first), count < 0 ? StringType::npos : static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    if (static_cast<size_t>(count) >= m_text.size()) return *this;
    return CString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

bool IsWideSpace(XCHAR ch)
{
    switch (static_cast<unsigned>(ch)) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    // Besides the listed units, 0x2000 through 0x200A also count as white space.
    default: return ch >= 0x2000 && ch <= 0x200A;
    }
}

CString& CString::TrimLeft()
{
    size_t first = 0;
    while (first < m_text.size() && IsWideSpace(m_text[first])) ++first;
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimRight()
{
    size_t end = m_text.size();
    while (end > 0 && IsWideSpace(m_text[end - 1])) --end;
    m_text.resize(end);
    return *this;
}

void CString::Format(PCXSTR format, ...)
{
    std::string narrowFormat;
    // Each code unit is cast to char, which keeps the format intact only when it is plain ASCII.
    for (PCXSTR p = format; *p; ++p) narrowFormat += static_cast<char>(*p);

    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf only measures and uses up args, so the second, writing call needs its
    // own copy. For "%d items" with 3 the length is 7, so the buffer is 8 wide for the terminator
    // and is then resized to 7. A negative length gives an empty string.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, narrowFormat.c_str(), args);
    va_end(args);
    std::string narrow(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    std::vsnprintf(narrow.data(), narrow.size(), narrowFormat.c_str(), again);
    va_end(again);
    narrow.resize(static_cast<size_t>(std::max(length, 0)));

    // Each byte of the result becomes one code unit.
    m_text.assign(narrow.begin(), narrow.end());
}

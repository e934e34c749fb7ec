#pragma once
// The framework's string class: UTF-16 code units on every build, so that
// lengths and file bytes are the same on Windows and on Linux.
#include <compare>
#include <cstring>
#include <string>
#include <string_view>

#ifdef _WIN32
using XCHAR = wchar_t;
#define WIDE(text) L##text
#else
using XCHAR = char16_t;
#define WIDE(text) u##text
#endif
using PXSTR = XCHAR*;
using PCXSTR = const XCHAR*;

class CString {
public:
    using StringType = std::basic_string<XCHAR>;
    using ViewType = std::basic_string_view<XCHAR>;

    CString() = default;
    CString(PCXSTR text) : m_text(text ? text : WIDE("")) {}
    CString(PCXSTR text, int length) : m_text(text, static_cast<size_t>(length)) {}
    explicit CString(ViewType text) : m_text(text) {}
    explicit CString(StringType text) : m_text(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    PCXSTR GetString() const { return m_text.c_str(); }
    operator PCXSTR() const { return m_text.c_str(); }
    XCHAR GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    XCHAR operator[](int index) const { return GetAt(index); }
    ViewType View() const { return m_text; }
    const StringType& Str() const { return m_text; }

    // Raw access for readers that fill the string in place.
    PXSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length) { m_text.reserve(static_cast<size_t>(length)); }

    CString& operator+=(const CString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(PCXSTR other)
    {
        m_text += other;
        return *this;
    }
    CString& operator+=(XCHAR ch)
    {
        m_text += ch;
        return *this;
    }
    friend CString operator+(CString left, const CString& right) { return left += right; }
    friend CString operator+(CString left, PCXSTR right) { return left += right; }
    friend CString operator+(PCXSTR left, const CString& right) { return CString(left) += right; }

    // Exact comparison of code units: no case folding, no normalisation.
    friend bool operator==(const CString& left, const CString& right)
    {
        // Lengths first: names in a list often share a long prefix.
        return left.m_text.size() == right.m_text.size() &&
            std::memcmp(left.m_text.data(), right.m_text.data(), left.m_text.size() * sizeof(XCHAR)) == 0;
    }
    friend std::strong_ordering operator<=>(const CString&, const CString&) = default;
    friend bool operator==(const CString& left, PCXSTR right) { return left.m_text == right; }
    int Compare(PCXSTR other) const { return m_text.compare(other); }

    int Find(XCHAR ch, int start = 0) const;
    int Find(PCXSTR sub, int start = 0) const;
    int ReverseFind(XCHAR ch) const;
    CString Left(int count) const;
    CString Mid(int first, int count = -1) const;
    CString Right(int count) const;

    // Removes the white space that the Windows C runtime's iswspace reports.
    CString& Trim() { return TrimLeft().TrimRight(); }
    CString& TrimLeft();
    CString& TrimRight();

    // printf-style formatting. Formats are plain ASCII and the arguments
    // numbers, which is all the plug-ins format.
    void Format(PCXSTR format, ...);

private:
    StringType m_text;
};

// True for the characters that the Windows C runtime's iswspace classes as
// white space, so that trimming is the same on every build.
bool IsWideSpace(XCHAR ch);

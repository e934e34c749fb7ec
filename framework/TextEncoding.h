#pragma once
// Conversions between the framework's UTF-16 strings and byte encodings.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/CString.h"

// UTF-8 for display and file names; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const CString& text);
// Invalid UTF-8 bytes become U+FFFD.
CString FromUtf8(std::string_view text);

// WTF-8: UTF-8 that also carries an unpaired surrogate, in the three-byte
// form, so that any UTF-16 string (a Windows file name, say) survives.
std::string ToWtf8(const CString& text);
// Bytes that are not WTF-8 become U+FFFD.
CString FromWtf8(std::string_view text);

// File names on Linux, which are bytes and need not be UTF-8: a byte that is no
// part of valid UTF-8 travels as the lone surrogate U+DC80..U+DCFF, so that
// every name survives the round trip through a CString. Valid UTF-8 reads as
// FromUtf8 does.
std::string ToNativePath(const CString& path);
CString FromNativePath(std::string_view path);

// Narrow text in the system's ANSI code page (Windows), or Windows-1252 where
// the platform has no such thing.
CString FromAnsi(std::string_view bytes);

// Building blocks for encoders and decoders of their own.
void AppendUtf8(std::string& out, char32_t codePoint);
void AppendUtf16(CString::StringType& out, char32_t codePoint);
// Decodes the sequence at text[i] strictly (no over-long forms, nothing above
// U+10FFFF, surrogates only when allowed) and moves i past it; std::nullopt,
// with i unchanged, when the bytes there are no such sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i, bool allowSurrogates = false);

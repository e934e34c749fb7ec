#pragma once
// Conversions between the framework's UTF-16 strings and byte encodings.
#include <string>
#include <string_view>

#include "framework/CString.h"

// UTF-8 for display and file names; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const CString& text);
// Invalid UTF-8 bytes become U+FFFD.
CString FromUtf8(std::string_view text);

// Narrow text in the system's ANSI code page (Windows), or Windows-1252 where
// the platform has no such thing.
CString FromAnsi(std::string_view bytes);

#pragma once
// JSON tokens for fixture values, written so that reading them back gives
// exactly the value that was written.
#include <optional>
#include <string>
#include <string_view>

#include "framework/CString.h"

// A JSON string literal, in quotes, in UTF-8. The quote, the backslash and
// control characters are escaped; an unpaired surrogate is written as a
// \uXXXX escape (upper-case hex) so that no code unit is lost.
std::string JsonString(const CString& text);

// JsonString of the first 40 code units, followed by "..." when the text is
// longer: for messages, which never quote much of their input.
std::string ShortJsonString(const CString& text);

// A number token that reads back as a double with the same bits: the shortest
// such form, always with a fraction or exponent ("1.0", "-0.0", "5e-324").
// Values that JSON numbers cannot hold become strings: "Infinity",
// "-Infinity", "NaN" for the quiet NaN 0x7FF8000000000000, and
// "NaN(0x...)" with all sixteen hex digits of the bits for any other NaN.
std::string JsonDouble(double value);

// The double named by one of the strings that JsonDouble writes; nothing for
// any other string.
std::optional<double> DoubleFromJsonString(std::string_view text);

#pragma once
// Lossless JSON strings for fixture text.
//
// A fixture's names are UTF-16 code units and may hold a surrogate without
// its partner; `smk dump` writes such a unit as a \uXXXX escape. JSON allows
// the escape, but the JSON parser the tool uses refuses it. So before parsing,
// every string literal that holds an unpaired surrogate is decoded here and
// replaced in the text by a placeholder literal: U+0000 followed by the
// literal's number in this table. Any other literal that begins with U+0000
// is set aside the same way, so a parsed string that begins with U+0000 is
// always a placeholder. After parsing, Value turns a parsed string back into
// code units.
#include <string>
#include <string_view>
#include <vector>

#include "framework/CString.h"

class JsonStringTable {
public:
    // The JSON text to hand to the parser. A literal that is not a valid
    // JSON string is left as it is, so that the parser reports it.
    std::string SetAside(std::string_view json);

    // The code units of a string as the parser gave it (UTF-8).
    CString Value(const std::string& parsed) const;

private:
    std::vector<CString> m_strings;
};

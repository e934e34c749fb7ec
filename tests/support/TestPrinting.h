#pragma once
// Lets GoogleTest show framework strings as text in its failure messages.
#include <ostream>

#include "framework/CString.h"
#include "framework/TextEncoding.h"

inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << ToUtf8(text) << '"'; }

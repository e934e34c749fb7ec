#pragma once
// Parses the JSON text that `smk pack` reads, in time linear in its length.
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/smk/JsonStrings.h"

// The document in text, as JsonStringTable::SetAside hands it on (strings
// names the keys in messages). A key given twice in one object is refused,
// since the parser would keep only the last. The number -0 is the double
// -0.0. Raises SmkError.
nlohmann::json ParseJsonDocument(std::string_view text, const JsonStringTable& strings);

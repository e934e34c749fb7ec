#pragma once
// The number and keyword forms of scenario arguments, for the parser's checks
// and for the commands that read them.
#include <cstdint>
#include <optional>
#include <string>

namespace scenario {

std::optional<long long> ParseInteger(const std::string& text); // decimal or 0x hex, optional '-'
std::optional<uint32_t> ParseHex(const std::string& text);      // "0x80000000" or "80000000"
std::optional<bool> ParseYesNo(const std::string& text);        // yes|no
std::string FormatHex(uint32_t value);                          // "0x80000000"
std::optional<double> ParseReal(const std::string& text);       // "12", "-0.5", "1e-7" (no hex, inf, nan)
std::optional<int> ParsePlaneType(const std::string& text);     // 0 to 3, or gview|tplane|cplane|wcs

} // namespace scenario

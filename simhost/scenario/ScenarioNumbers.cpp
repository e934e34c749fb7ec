/*
 * Parses and formats the numeric and keyword argument forms. The parsers return nullopt for any
 * text not wholly in the expected form rather than throwing.
 */
#include "simhost/scenario/ScenarioNumbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace scenario {

std::optional<long long> ParseInteger(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    int base = 10;
    // A 0x prefix needs at least one digit after it: "0x" alone stays base 10 and fails on the x,
    // while "-0x10" gives -16.
    if (text.size() > i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        if (value > (0x7fffffffffffLL)) return std::nullopt; // far beyond any id, index or time
        value = value * base + digit;
    }
    return negative ? -value : value;
}

std::optional<uint32_t> ParseHex(const std::string& text)
{
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    // At most eight hex digits are allowed, so the result always fits in 32 bits; "0xFF" and "FF"
    // both give 255.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

std::optional<bool> ParseYesNo(const std::string& text)
{
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

std::string FormatHex(uint32_t value)
{
    char buffer[16];
    // "0x", eight digits and the terminator use 11 of the 16 bytes; for example, 255 becomes
    // 0x000000FF.
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value));
    return buffer;
}

std::optional<double> ParseReal(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    const char* begin = text.c_str();
    // A leading '+' is refused even though strtod accepts it.
    if (*begin == '+') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    // The whole text must be consumed, so "12abc" fails; ERANGE rejects values such as 1e999 that
    // do not fit a double.
    if (end != begin + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    // strtod takes hexadecimal numbers, infinities and NaN; a scenario writes decimals.
    if (text.find_first_of("xXnN") != std::string::npos) return std::nullopt;
    return value;
}

std::optional<int> ParsePlaneType(const std::string& text)
{
    static const char* names[] = {"gview", "tplane", "cplane", "wcs"};
    for (int i = 0; i < 4; ++i)
        if (text == names[i] || text == std::to_string(i)) return i;
    return std::nullopt;
}

} // namespace scenario

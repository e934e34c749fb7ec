/*
 * JsonString copies runs of ordinary code units through ToUtf8 in one piece, and breaks a run only
 * for a unit that needs an escape. JsonDouble prints finite values in their shortest round-trip
 * form and writes infinities and NaNs as strings. DoubleFromJsonString turns those strings back
 * into the same bits.
 */
#include "tools/smk/JsonTokens.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "framework/TextEncoding.h"

namespace {

constexpr std::uint64_t kQuietNaN = 0x7FF8000000000000;
constexpr std::string_view kNaNPrefix = "NaN(0x";
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendEscape(std::string& out, char16_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
}

} // namespace

std::string JsonString(const CString& text)
{
    std::string out = "\"";
    auto units = text.View();
    std::size_t runStart = 0; // start of the units not yet written
    auto flushRun = [&](std::size_t end) {
        if (end > runStart) out += ToUtf8(CString(units.substr(runStart, end - runStart)));
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        auto unit = static_cast<char16_t>(units[i]);
        // A valid pair stays in the current run, so ToUtf8 encodes it as one character.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(static_cast<char16_t>(units[i + 1]))) {
            ++i; // a pair: UTF-8 holds it
            continue;
        }
        const char* escape = nullptr;
        switch (unit) {
        case u'"': escape = "\\\""; break;
        case u'\\': escape = "\\\\"; break;
        case u'\b': escape = "\\b"; break;
        case u'\f': escape = "\\f"; break;
        case u'\n': escape = "\\n"; break;
        case u'\r': escape = "\\r"; break;
        case u'\t': escape = "\\t"; break;
        default: break;
        }
        // Units from 0x20 upward that are not surrogates stay in the run unescaped, including the
        // slash and DEL.
        if (!escape && unit >= 0x20 && !IsSurrogate(unit)) continue;
        flushRun(i);
        if (escape) {
            out += escape;
        } else {
            AppendEscape(out, unit);
        }
        runStart = i + 1;
    }
    flushRun(units.size());
    out += '"';
    return out;
}

std::string ShortJsonString(const CString& text)
{
    constexpr int kShown = 40;
    // Cutting at 40 units can split a surrogate pair; the lone high surrogate left behind is then
    // written as an escape.
    if (text.GetLength() <= kShown) return JsonString(text);
    return JsonString(text.Left(kShown)) + "...";
}

std::string JsonDouble(double value)
{
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    if (std::isnan(value)) {
        auto bits = std::bit_cast<std::uint64_t>(value);
        // Any other NaN, including the sign bit, is written with all its bits: 0xFFF8000000000000
        // becomes "NaN(0xFFF8000000000000)".
        if (bits == kQuietNaN) return "\"NaN\"";
        std::string out = "\"";
        out += kNaNPrefix;
        for (int shift = 60; shift >= 0; shift -= 4) out += kHexDigits[(bits >> shift) & 0xF];
        return out + ")\"";
    }
    char buffer[64];
    // The shortest form that reads back exactly: 1.0 gives "1" and -0.0 gives "-0", which get ".0"
    // appended below. 1e20 gives "1e+20", which is kept as it is.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string out(buffer, result.ptr);
    // A token without fraction or exponent reads as an integer, which would
    // lose the sign of -0 and tell readers the value is not a double.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

std::optional<double> DoubleFromJsonString(std::string_view text)
{
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    if (text == "NaN") return std::bit_cast<double>(kQuietNaN);
    if (!text.starts_with(kNaNPrefix) || !text.ends_with(")")) return std::nullopt;

    std::string_view hex = text.substr(kNaNPrefix.size(), text.size() - kNaNPrefix.size() - 1);
    // The hex must be exactly sixteen digits, which std::from_chars reads in either case with no
    // sign and no 0x prefix.
    if (hex.size() != 16) return std::nullopt;
    std::uint64_t bits = 0;
    auto result = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (result.ec != std::errc() || result.ptr != hex.data() + hex.size()) return std::nullopt;
    double value = std::bit_cast<double>(bits);
    // Bits that form a finite number or an infinity are refused. The quiet NaN's own bits are
    // still accepted in this long form.
    if (!std::isnan(value)) return std::nullopt; // other values have their own form
    return value;
}

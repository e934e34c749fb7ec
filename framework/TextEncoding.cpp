/*
 * Converts between CString's UTF-16 and byte encodings: strict UTF-8, WTF-8 that keeps unpaired
 * surrogates, and native paths where bytes that decode to nothing travel as U+DC80..U+DCFF. Encode
 * walks the UTF-16 units, joins surrogate pairs, treats a lone surrogate as its LoneSurrogate mode
 * says, and writes each code point through AppendUtf8. Decode reads one sequence at a time through
 * DecodeUtf8 and writes through AppendUtf16. Each byte that starts no sequence is mapped as its
 * InvalidByte mode says. The six public conversions only choose these modes.
 */
#include "framework/TextEncoding.h"

namespace {

bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// What a lone surrogate becomes in Encode.
enum class LoneSurrogate { replace, keep, escapedByte };

std::string Encode(const CString& text, LoneSurrogate lone)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.GetLength()));
    auto units = text.View();
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = static_cast<char16_t>(units[i]);
        // Pairs are joined before any lone-surrogate rule applies, so a high surrogate followed by
        // U+DC80 forms a pair. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            char32_t low = static_cast<char16_t>(units[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // U+DC80..U+DCFF undo Decode's escape: U+DC80 becomes the byte 0x80 again.
        if (lone == LoneSurrogate::escapedByte && unit >= 0xDC80 && unit <= 0xDCFF) {
            out += static_cast<char>(unit - 0xDC00);
            continue;
        }
        // With keep, a lone surrogate gets its three-byte form (U+DC00 becomes ED B0 80); replace
        // and escapedByte write U+FFFD instead.
        AppendUtf8(out, IsSurrogate(unit) && lone != LoneSurrogate::keep ? U'\uFFFD' : unit);
    }
    return out;
}

// What a byte that starts no valid sequence becomes in Decode.
enum class InvalidByte { replace, escape };

CString Decode(std::string_view text, bool allowSurrogates, InvalidByte invalid = InvalidByte::replace)
{
    CString::StringType out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::optional<char32_t> codePoint = DecodeUtf8(text, i, allowSurrogates);
        if (codePoint) {
            AppendUtf16(out, *codePoint);
        } else {
            const auto byte = static_cast<unsigned char>(text[i]);
            // Each such byte costs one unit and one step. A cut-off E2 82 at the end therefore
            // gives two U+FFFD, or U+DCE2 U+DC82 with escape.
            out += static_cast<XCHAR>(invalid == InvalidByte::escape && byte >= 0x80 ? 0xDC00 + byte : 0xFFFD);
            ++i;
        }
    }
    return CString(std::move(out));
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(CString::StringType& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<XCHAR>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<XCHAR>(0xD800 + (cp >> 10));
        out += static_cast<XCHAR>(0xDC00 + (cp & 0x3FF));
    }
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i, bool allowSurrogates)
{
    auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // i must be below text.size() on entry. A sequence whose last byte lies past the end fails
    // before any continuation byte is read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    // 0x3F >> extra keeps 5, 4 or 3 payload bits of the lead byte. Example: C3 A9 gives 0x03, then
    // (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Over-long forms fall below the smallest value their length may carry: C0 80 would give 0,
    // which is under 0x80, so it fails.
    if (cp < smallest[extra] || cp > 0x10FFFF || (IsSurrogate(cp) && !allowSurrogates)) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::string ToUtf8(const CString& text) { return Encode(text, LoneSurrogate::replace); }

CString FromUtf8(std::string_view text) { return Decode(text, false); }

std::string ToWtf8(const CString& text) { return Encode(text, LoneSurrogate::keep); }

CString FromWtf8(std::string_view text) { return Decode(text, true); }

std::string ToNativePath(const CString& path) { return Encode(path, LoneSurrogate::escapedByte); }

CString FromNativePath(std::string_view path) { return Decode(path, false, InvalidByte::escape); }

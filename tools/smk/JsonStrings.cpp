/*
 * SetAside scans the raw text one literal at a time and decodes each with DecodeLiteral into
 * UTF-16 code units. A valid literal that holds an unpaired surrogate, or whose first unit is
 * U+0000, is stored in the table and replaced by a placeholder literal. Every other literal, and
 * all text outside literals, is copied unchanged. Value later turns a parsed placeholder back into
 * the stored units by its number, and converts any other string from UTF-8, so it must use the
 * same table that produced the text.
 */
#include "tools/smk/JsonStrings.h"

#include <charconv>
#include <optional>

#include "framework/TextEncoding.h"

namespace {

// Gives the value of one hexadecimal digit in either case, or -1 for any other character.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code units of the body of a string literal (between the quotes); false
// when it is not a valid JSON string.
bool DecodeLiteral(std::string_view body, CString::StringType& out)
{
    std::size_t i = 0;
    while (i < body.size()) {
        auto byte = static_cast<unsigned char>(body[i]);
        // Raw control characters may not appear in a JSON string; they must be escaped.
        if (byte < 0x20) return false;
        if (byte >= 0x80) {
            auto cp = DecodeUtf8(body, i);
            if (!cp) return false;
            AppendUtf16(out, *cp);
            continue;
        }
        if (byte != '\\') {
            out += static_cast<XCHAR>(byte);
            ++i;
            continue;
        }
        if (i + 1 >= body.size()) return false;
        char kind = body[i + 1];
        i += 2;
        switch (kind) {
        case '"': out += XCHAR('"'); break;
        case '\\': out += XCHAR('\\'); break;
        case '/': out += XCHAR('/'); break;
        case 'b': out += XCHAR('\b'); break;
        case 'f': out += XCHAR('\f'); break;
        case 'n': out += XCHAR('\n'); break;
        case 'r': out += XCHAR('\r'); break;
        case 't': out += XCHAR('\t'); break;
        case 'u': {
            if (i + 4 > body.size()) return false;
            unsigned unit = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                int digit = HexValue(body[i + k]);
                if (digit < 0) return false;
                unit = unit * 16 + static_cast<unsigned>(digit);
            }
            out += static_cast<XCHAR>(unit);
            i += 4;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Returns true for a unit in D800 to DFFF that is not part of a high-then-low pair. D83D DE00 is
// skipped as a pair, while a lone DC00, or D800 as the last unit, returns true.
bool HasUnpairedSurrogate(const CString::StringType& units)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        auto unit = static_cast<char16_t>(units[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            auto next = static_cast<char16_t>(units[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) return true;
    }
    return false;
}

} // namespace

std::string JsonStringTable::SetAside(std::string_view json)
{
    std::string out;
    out.reserve(json.size());
    std::size_t i = 0;
    while (i < json.size()) {
        if (json[i] != '"') {
            out += json[i++];
            continue;
        }
        // A backslash makes the scan skip the next character, so an escaped quote does not end the
        // literal. A trailing backslash can step past the end, and the check below treats that as
        // unterminated.
        std::size_t end = i + 1;
        while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
        if (end >= json.size()) { // unterminated: the parser reports it
            out.append(json.substr(i));
            break;
        }
        std::string_view literal = json.substr(i, end + 1 - i);
        CString::StringType units;
        bool valid = DecodeLiteral(literal.substr(1, literal.size() - 2), units);
        if (valid && (HasUnpairedSurrogate(units) || (!units.empty() && units[0] == 0))) {
            out += "\"\\u0000" + std::to_string(m_strings.size()) + "\"";
            m_strings.push_back(CString(CString::ViewType(units)));
        } else {
            out.append(literal);
        }
        i = end + 1;
    }
    return out;
}

CString JsonStringTable::Value(const std::string& parsed) const
{
    if (parsed.empty() || parsed[0] != '\0') return FromUtf8(parsed);
    std::size_t index = m_strings.size();
    // The decimal digits after the leading U+0000 are the index into the table.
    auto result = std::from_chars(parsed.data() + 1, parsed.data() + parsed.size(), index);
    if (result.ec != std::errc() || result.ptr != parsed.data() + parsed.size() || index >= m_strings.size())
        return FromUtf8(parsed); // cannot happen: every such string was set aside
    return m_strings[index];
}

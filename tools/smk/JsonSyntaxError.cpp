#include "tools/smk/JsonSyntaxError.h"

#include <algorithm>

namespace {

std::string HexCode(unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("U+00") + digits[byte >> 4] + digits[byte & 0xF];
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The gist of the parser's message. Its token names ("'}'", "string literal")
// are short and name no input, so they are kept.
std::string Gist(const std::string& message, std::string_view text, std::size_t stop)
{
    if (Contains(message, "number overflow")) return "a number too large for a double";
    if (Contains(message, "missing closing quote")) return "unterminated string";
    if (Contains(message, "must be escaped") && stop < text.size())
        return "the control character " + HexCode(static_cast<unsigned char>(text[stop])) +
            " inside a string (write it as an escape such as \\n)";
    if (Contains(message, "ill-formed UTF-8")) return "a string holds bytes that are not UTF-8";
    if (Contains(message, "must be followed by 4 hex digits"))
        return "\\u in a string must be followed by four hexadecimal digits";
    if (Contains(message, "surrogate")) return "a \\u escape of half a surrogate pair in a damaged string";
    if (Contains(message, "after backslash")) return "a backslash in a string begins no escape that JSON knows";
    if (Contains(message, "invalid number")) return "not a valid number";
    if (Contains(message, "invalid literal")) return "a word that JSON does not know (strings need quotes)";
    if (Contains(message, "invalid BOM")) return "a damaged byte order mark";
    if (Contains(message, "unexpected end of input")) return "the document ends too early";
    if (Contains(message, "expected end of input")) return "more text after the end of the document";

    // "... - unexpected ','; expected '}'"
    auto unexpected = message.find("unexpected ");
    auto expected = message.find("; expected ");
    if (unexpected != std::string::npos && expected != std::string::npos && expected > unexpected) {
        std::string found = message.substr(unexpected + 11, expected - unexpected - 11);
        std::string wanted = message.substr(expected + 11);
        if (found.size() < 40 && wanted.size() < 60) return "found " + found + " where " + wanted + " was expected";
    }
    return "not valid JSON";
}

} // namespace

std::string DescribeJsonSyntaxError(std::string_view text, std::size_t position, const std::string& token,
                                    const std::string& libraryMessage)
{
    // The character where the parser stopped, and where the token it was
    // reading began (the token ends with that character, or at the end).
    const std::size_t end = std::min(position, text.size());
    const std::size_t stop = position == 0 ? 0 : std::min(position - 1, text.size());
    // A fault inside a string, or in a word, is shown where it is (the parser's
    // token then may hold more than the word); anything else where its token begins.
    const bool atStop = (libraryMessage.find("invalid string") != std::string::npos &&
                         libraryMessage.find("missing closing quote") == std::string::npos) ||
        libraryMessage.find("invalid literal") != std::string::npos;
    std::size_t where = stop;
    if (!atStop && !token.empty() && token.size() <= end && text.substr(end - token.size(), token.size()) == token)
        where = end - token.size();

    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < where; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < where; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column; // not a UTF-8 continuation byte
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
        Gist(libraryMessage, text, stop);
}

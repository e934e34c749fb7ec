#pragma once
// What is wrong with JSON text that the parser refused, in the tool's own
// words: "line 3, column 17: unterminated string". Never quotes the input,
// which may be one line of many megabytes.
#include <cstddef>
#include <string>
#include <string_view>

// text: what the parser read. position: the parser's count of the characters
// it had read when it stopped; token: the token it was reading, as it reports
// it; libraryMessage: its own message, whose gist is put in other words.
// The line and column (both from 1, columns in characters) are those of the
// start of that token when it is found in the text, else of the character
// where the parser stopped.
std::string DescribeJsonSyntaxError(std::string_view text, std::size_t position, const std::string& token,
                                    const std::string& libraryMessage);

#pragma once
// The error that the tool reports to its user: one line of plain text that
// says what is wrong. Whoever catches it adds the file it is about.
#include <stdexcept>
#include <string>

class SmkError : public std::runtime_error {
public:
    explicit SmkError(const std::string& message) : std::runtime_error(message) {}
};

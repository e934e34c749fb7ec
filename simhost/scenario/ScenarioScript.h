#pragma once
// Scenario scripts: plain text, one command a line. The language is described
// in docs/scenarios.md; this is its parser. Text is UTF-8 here; the runner
// turns it into wide strings where Windows wants them.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "simhost/scenario/ScenarioNumbers.h"

namespace scenario {

// A mistake in a script (unknown command, wrong arguments ...) or in running
// it (missing plug-in, file not found). The message names the place.
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(const std::string& file, int line, const std::string& message);
    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }
    const std::string& Detail() const { return m_detail; }

private:
    std::string m_file;
    int m_line;
    std::string m_detail;
};

struct Argument {
    std::string text;
    bool quoted = false; // written in "double quotes" (then never a keyword or number)
};

struct Command {
    std::string file;
    int line = 0;
    std::string name;
    std::vector<Argument> args;
    std::string source; // the line as written, without its comment

    const std::string& Arg(size_t i) const { return args.at(i).text; }
    // "FILE:LINE", for messages.
    std::string Where() const;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Splits one line into arguments: separated by blanks, "double quotes" around
// text with blanks (\" and \\ inside quotes), '#' outside quotes starts a
// comment. Throws std::invalid_argument for an unterminated quote.
std::vector<Argument> SplitLine(const std::string& line);

// Looks up ${NAME} in arguments; nothing when the name is unknown.
using VariableLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Replaces every ${NAME} in text; throws std::invalid_argument naming an
// unknown variable or an unterminated "${".
std::string ExpandVariables(const std::string& text, const VariableLookup& lookup);

// Parses a whole script. Checks each command's name, number of arguments and
// the form of its numbers and keywords; throws ScenarioError at the first
// mistake, naming file and line.
Script ParseScript(const std::string& text, const std::string& file, const VariableLookup& lookup = {});

// The names of all commands, in the order docs/scenarios.md lists them
// (CommandSyntax.h holds the whole table).
std::vector<std::string> CommandNames();

} // namespace scenario

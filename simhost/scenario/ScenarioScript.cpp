/*
 * Parses scenario text into commands. Each line is split into arguments, its command is looked up
 * in the syntax table, the argument count is checked, variables are expanded, and the command's
 * own form check runs. The first mistake throws a ScenarioError carrying file and line, and no
 * partial script is returned.
 */
#include "simhost/scenario/ScenarioScript.h"

#include <sstream>

#include "simhost/scenario/CommandSyntax.h"

namespace scenario {

ScenarioError::ScenarioError(const std::string& file, int line, const std::string& message)
    : std::runtime_error("scenario " + file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
      m_file(file), m_line(line), m_detail(message)
{
}

std::string Command::Where() const { return file + ":" + std::to_string(line); }

std::vector<Argument> SplitLine(const std::string& line)
{
    std::vector<Argument> args;
    size_t i = 0;
    const size_t n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n) {
        while (i < n && blank(line[i])) ++i;
        // '#' starts a comment only where an argument would start; inside an unquoted word, as in
        // a#b, it is part of the word.
        if (i >= n || line[i] == '#') break;
        Argument arg;
        if (line[i] == '"') {
            arg.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                arg.text += c;
            }
            if (!closed) throw std::invalid_argument("the text in double quotes has no closing quote");
            // The closing quote must end the argument: "a"b throws, while "a"# starts a comment.
            if (i < n && !blank(line[i]) && line[i] != '#')
                throw std::invalid_argument("a blank must follow the closing quote of \"" + arg.text + "\"");
        } else {
            while (i < n && !blank(line[i])) {
                // A quote in the middle of a word, as in ab"c, is refused rather than joined to
                // the word.
                if (line[i] == '"') throw std::invalid_argument("a double quote may only start an argument");
                arg.text += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::string ExpandVariables(const std::string& text, const VariableLookup& lookup)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = text.find("${", i);
        if (start == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, start - i);
        size_t end = text.find('}', start + 2);
        if (end == std::string::npos) throw std::invalid_argument("\"${\" without a closing \"}\"");
        std::string name = text.substr(start + 2, end - start - 2);
        std::optional<std::string> value;
        // With no lookup, every ${...} is unknown and throws. A substituted value is not scanned
        // again, so a value holding ${X} stays as written.
        if (lookup) value = lookup(name);
        if (!value) throw std::invalid_argument("unknown variable ${" + name + "}");
        out += *value;
        i = end + 1;
    }
    return out;
}

namespace {

// "click takes 1 argument, not 0 (usage: click ID)", or "" when the number is right.
std::string CheckArgumentCount(const CommandSyntax& syntax, size_t count)
{
    if (count >= syntax.minArgs && count <= syntax.maxArgs) return {};
    // Example: minArgs 1 with maxArgs 1 gives "takes 1 argument"; 2 with kAnyNumber gives "at
    // least 2 arguments"; 1 with 3 gives "1 to 3 arguments".
    std::string expected = syntax.minArgs == syntax.maxArgs ? std::to_string(syntax.minArgs)
        : syntax.maxArgs == kAnyNumber                      ? "at least " + std::to_string(syntax.minArgs)
                                       : std::to_string(syntax.minArgs) + " to " + std::to_string(syntax.maxArgs);
    // The singular is used only when at most one argument is allowed or the text reads "at least
    // 1".
    const bool one = syntax.maxArgs == 1 || (syntax.minArgs == 1 && syntax.maxArgs == kAnyNumber);
    return std::string(syntax.name) + " takes " + expected + " argument" + (one ? "" : "s") + ", not " +
        std::to_string(count) + " (usage: " + syntax.usage + ")";
}

} // namespace

Script ParseScript(const std::string& text, const std::string& file, const VariableLookup& lookup)
{
    Script script;
    script.file = file;
    std::string content = text;
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3); // UTF-8 byte order mark
    std::istringstream lines(content);
    std::string line;
    // Blank lines and comment lines still count, so the numbers match the file as an editor shows
    // it.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the CR of CRLF files in the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Argument> words;
        try {
            words = SplitLine(line);
        } catch (const std::invalid_argument& e) {
            throw ScenarioError(file, number, e.what());
        }
        if (words.empty()) continue;
        Command command;
        command.file = file;
        command.line = number;
        if (words[0].quoted)
            throw ScenarioError(file, number, "a line must start with a command, not \"" + words[0].text + "\"");
        command.name = words[0].text;
        command.args.assign(words.begin() + 1, words.end());
        // The line without its comment, for reports.
        std::string source;
        // The source is rebuilt from the parsed words with one blank between them and quoted text
        // re-escaped; it keeps the unexpanded ${NAME} text, because expansion comes later.
        for (const auto& w : words) {
            if (!source.empty()) source += ' ';
            if (w.quoted) {
                source += '"';
                for (char c : w.text) {
                    if (c == '"' || c == '\\') source += '\\';
                    source += c;
                }
                source += '"';
            } else {
                source += w.text;
            }
        }
        command.source = source;

        const CommandSyntax* syntax = FindCommandSyntax(command.name);
        if (!syntax) throw ScenarioError(file, number, "unknown command " + command.name);
        // Expansion replaces text within each argument and never splits it, so the count checked
        // here stays the count the command sees.
        if (std::string complaint = CheckArgumentCount(*syntax, command.args.size()); !complaint.empty())
            throw ScenarioError(file, number, complaint);
        for (auto& arg : command.args) {
            try {
                arg.text = ExpandVariables(arg.text, lookup);
            } catch (const std::invalid_argument& e) {
                throw ScenarioError(file, number, e.what());
            }
        }
        // The form check sees the expanded text, and it runs only after the count is within the
        // table's range.
        if (std::string complaint = syntax->check(command); !complaint.empty())
            throw ScenarioError(file, number, command.name + ": " + complaint);
        script.commands.push_back(std::move(command));
    }
    return script;
}

} // namespace scenario

#include "simhost/scenario/ScenarioScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace scenario {

ScenarioError::ScenarioError(const std::string& file, int line, const std::string& message)
    : std::runtime_error("scenario " + file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
      m_file(file), m_line(line), m_detail(message)
{
}

std::string Command::Where() const
{
    return file + ":" + std::to_string(line);
}

std::vector<Argument> SplitLine(const std::string& line)
{
    std::vector<Argument> args;
    size_t i = 0;
    const size_t n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n) {
        while (i < n && blank(line[i])) ++i;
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
            if (i < n && !blank(line[i]) && line[i] != '#')
                throw std::invalid_argument("a blank must follow the closing quote of \"" + arg.text + "\"");
        } else {
            while (i < n && !blank(line[i])) {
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
        if (lookup) value = lookup(name);
        if (!value) throw std::invalid_argument("unknown variable ${" + name + "}");
        out += *value;
        i = end + 1;
    }
    return out;
}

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
    if (text.size() > i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        if (value > (0x7fffffffffffLL)) return std::nullopt; // far beyond any id, index or time
        value = value * base + digit;
    }
    return negative ? -value : value;
}

std::optional<uint32_t> ParseHex(const std::string& text)
{
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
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
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value));
    return buffer;
}

std::optional<double> ParseReal(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    const char* begin = text.c_str();
    if (*begin == '+') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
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

namespace {

// What a command's arguments must look like; returns the complaint or "".
using Validator = std::string (*)(const Command&);

struct CommandSyntax {
    const char* name;
    size_t minArgs;
    size_t maxArgs; // SIZE_MAX: any number
    const char* usage;
    Validator validate;
};

std::string NoCheck(const Command&)
{
    return {};
}

std::string CheckId(const Command& c, size_t i)
{
    if (c.args[i].quoted) return "the control id must be a number, not \"" + c.Arg(i) + "\"";
    auto id = ParseInteger(c.Arg(i));
    if (!id || *id < 0 || *id > 0xffff) return "the control id must be a number from 0 to 65535, not " + c.Arg(i);
    return {};
}

std::string IdOnly(const Command& c)
{
    return CheckId(c, 0);
}

std::string IdYesNo(const Command& c)
{
    if (auto e = CheckId(c, 0); !e.empty()) return e;
    if (c.args[1].quoted || !ParseYesNo(c.Arg(1))) return "expected yes or no, not " + c.Arg(1);
    return {};
}

std::string IdInteger(const Command& c)
{
    if (auto e = CheckId(c, 0); !e.empty()) return e;
    if (c.args[1].quoted || !ParseInteger(c.Arg(1))) return "expected an index (a number), not " + c.Arg(1);
    return {};
}

std::string IdIndexOrText(const Command& c)
{
    if (auto e = CheckId(c, 0); !e.empty()) return e;
    if (!c.args[1].quoted) {
        auto index = ParseInteger(c.Arg(1));
        if (!index || *index < 0) return "expected an index (0 or more) or a \"text\", not " + c.Arg(1);
    }
    return {};
}

std::string NonNegativeNumber(const Command& c)
{
    auto value = ParseInteger(c.Arg(0));
    if (c.args[0].quoted || !value || *value < 0) return "expected a number of milliseconds or seconds, not " + c.Arg(0);
    return {};
}

std::string HexValue(const Command& c)
{
    if (!ParseHex(c.Arg(0))) return "expected a hexadecimal value such as 0x80000000, not " + c.Arg(0);
    return {};
}

std::string PluginName(const Command& c)
{
    const std::string& name = c.Arg(0);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char ch) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-';
        }))
        return "a plug-in is named by letters, digits, '_' and '-' (such as Rigwright), not \"" + name + "\"";
    return {};
}

std::string KeyName(const Command& c)
{
    static const char* keys[] = {"enter", "escape", "tab", "shift-tab", "space", "up", "down", "left", "right", "delete"};
    for (const char* k : keys)
        if (!c.args[0].quoted && c.Arg(0) == k) return {};
    return "unknown key " + c.Arg(0) + " (enter, escape, tab, shift-tab, space, up, down, left, right or delete)";
}

std::string ScreenshotTarget(const Command& c)
{
    if (!c.args[0].quoted && (c.Arg(0) == "dialog" || c.Arg(0) == "main" || c.Arg(0) == "graphics")) return {};
    if (auto e = CheckId(c, 0); !e.empty()) return "expected a control id, dialog, main or graphics, not " + c.Arg(0);
    return {};
}

bool IsWord(const Command& c, size_t i, const char* word)
{
    return i < c.args.size() && !c.args[i].quoted && c.Arg(i) == word;
}

// count real numbers from argument `from` on; returns the complaint or "".
std::string RealArgs(const Command& c, size_t from, size_t count)
{
    for (size_t i = from; i < from + count && i < c.args.size(); ++i)
        if (c.args[i].quoted || !ParseReal(c.Arg(i))) return "expected a number, not " + c.Arg(i);
    return {};
}

std::string ViewArg(const Command& c, size_t i)
{
    auto view = c.args[i].quoted ? std::nullopt : ParseInteger(c.Arg(i));
    if (!view || *view < 1 || *view > 32767) return "expected a view number (1 or more), not " + c.Arg(i);
    return {};
}

std::string Answer(const Command& c)
{
    const std::string& kind = c.Arg(0);
    if (c.args[0].quoted) return "unknown prompt kind \"" + kind + "\"";
    if (kind == "message-box") {
        if (c.args.size() != 2) return "answer message-box takes one of ok, yes, no, cancel, abort, retry, ignore";
        static const char* buttons[] = {"ok", "yes", "no", "cancel", "abort", "retry", "ignore"};
        for (const char* b : buttons)
            if (!c.args[1].quoted && c.Arg(1) == b) return {};
        return "unknown message box answer " + c.Arg(1) + " (ok, yes, no, cancel, abort, retry or ignore)";
    }
    if (kind == "open-file" || kind == "save-file" || kind == "folder") {
        if (c.args.size() != 2) return "answer " + kind + " takes a PATH or cancel";
        if (c.Arg(1).empty()) return "answer " + kind + ": the path is empty";
        return {};
    }
    if (kind == "prompt") {
        if (c.args.size() != 3) return "answer prompt takes a TAG and the answer's TEXT";
        if (c.Arg(1).empty()) return "answer prompt: the tag is empty";
        return {};
    }
    const bool cancel = c.args.size() == 2 && IsWord(c, 1, "cancel");
    if (kind == "select-geometry") {
        if (cancel) return {};
        if (c.args.size() < 2 || !(IsWord(c, 1, "levels") || IsWord(c, 1, "entities")))
            return "answer select-geometry takes levels N ..., entities INDEX ... or cancel";
        for (size_t i = 2; i < c.args.size(); ++i) {
            auto n = c.args[i].quoted ? std::nullopt : ParseInteger(c.Arg(i));
            if (!n || (IsWord(c, 1, "entities") && *n < 0))
                return "answer select-geometry " + c.Arg(1) + ": expected " +
                       (IsWord(c, 1, "levels") ? "a level number" : "an entity index (0 or more)") + ", not " + c.Arg(i);
        }
        return {};
    }
    if (kind == "pick-point" || kind == "dynamic-xform") {
        if (cancel) return {};
        const char* what = kind == "pick-point" ? "X Y Z" : "DX DY DZ";
        if (c.args.size() != 4) return "answer " + kind + " takes " + what + " or cancel";
        if (auto e = RealArgs(c, 1, 3); !e.empty()) return "answer " + kind + ": " + e;
        return {};
    }
    if (kind == "open-part") {
        if (c.args.size() != 2) return "answer open-part takes a PATH or cancel";
        if (c.Arg(1).empty()) return "answer open-part: the path is empty";
        return {};
    }
    return "unknown prompt kind " + kind +
           " (message-box, open-file, save-file, folder, prompt, select-geometry, pick-point, open-part or dynamic-xform)";
}

// --- the part's commands ---------------------------------------------------------

std::string LevelYesNo(const Command& c)
{
    auto level = c.args[0].quoted ? std::nullopt : ParseInteger(c.Arg(0));
    if (!level || *level < INT32_MIN || *level > INT32_MAX) return "expected a level number, not " + c.Arg(0);
    if (c.args[1].quoted || !ParseYesNo(c.Arg(1))) return "expected yes or no, not " + c.Arg(1);
    return {};
}

std::string PlaneArgs(const Command& c)
{
    if (!ParsePlaneType(c.Arg(0)) || c.args[0].quoted)
        return "expected a plane type (0 to 3, gview, tplane, cplane or wcs), not " + c.Arg(0);
    if (auto e = ViewArg(c, 1); !e.empty()) return e;
    if (c.args.size() != 2 && c.args.size() != 5) return "plane takes TYPE VIEW and, optionally, the origin OX OY OZ";
    return RealArgs(c, 2, c.args.size() - 2);
}

std::string MachineGroupArgs(const Command& c)
{
    const std::string& shape = c.Arg(0);
    if (!c.args[0].quoted && shape == "none") {
        if (c.args.size() != 1) return "machine-group none takes nothing more";
        return {};
    }
    if (!c.args[0].quoted && shape == "block") {
        if (c.args.size() != 9) return "usage: machine-group block SX SY SZ OX OY OZ ORIGINCODE VIEW";
        if (auto e = RealArgs(c, 1, 6); !e.empty()) return e;
        auto code = c.args[7].quoted ? std::nullopt : ParseInteger(c.Arg(7));
        if (!code || *code < 0 || *code > 65535) return "expected an origin position code (0 to 8), not " + c.Arg(7);
        return ViewArg(c, 8);
    }
    if (!c.args[0].quoted && shape == "round") {
        if (c.args.size() != 7) return "usage: machine-group round DIAMETER LENGTH OX OY OZ VIEW";
        if (auto e = RealArgs(c, 1, 5); !e.empty()) return e;
        return ViewArg(c, 6);
    }
    return "expected block, round or none, not " + shape;
}

std::string EntityIndex(const Command& c)
{
    auto index = c.args[0].quoted ? std::nullopt : ParseInteger(c.Arg(0));
    if (!index || *index < 0) return "expected an entity index (0 or more), not " + c.Arg(0);
    return {};
}

std::string CountArg(const Command& c)
{
    auto count = c.args[0].quoted ? std::nullopt : ParseInteger(c.Arg(0));
    if (!count || *count < 0) return "expected a count (0 or more), not " + c.Arg(0);
    return {};
}

std::string EntityArgs(const Command& c)
{
    if (auto e = EntityIndex(c); !e.empty()) return e;
    const std::string& kind = c.Arg(1);
    size_t values = 0;
    if (!c.args[1].quoted && kind == "point") values = 3;
    else if (!c.args[1].quoted && (kind == "line" || kind == "arc")) values = 6;
    else return "expected point, line or arc, not " + kind;
    if (c.args.size() > 2) {
        if (auto level = c.args[2].quoted ? std::nullopt : ParseInteger(c.Arg(2));
            !level || *level < INT32_MIN || *level > INT32_MAX)
            return "expected a level number, not " + c.Arg(2);
    }
    if (c.args.size() != 3 + values)
        return "check-entity INDEX " + kind + " LEVEL takes " + std::to_string(values) + " numbers (" +
               (kind == "point" ? "X Y Z" : kind == "line" ? "X1 Y1 Z1 X2 Y2 Z2" : "CX CY CZ RADIUS START SWEEP") + ")";
    return RealArgs(c, 3, values);
}

std::string BitsArgs(const Command& c)
{
    if (auto e = EntityIndex(c); !e.empty()) return e;
    for (size_t i = 1; i <= 2; ++i) {
        auto value = c.args[i].quoted ? std::nullopt : ParseInteger(c.Arg(i));
        if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
            return "expected a bit value (decimal or 0x hexadecimal, 32 bits), not " + c.Arg(i);
    }
    return {};
}

const CommandSyntax kCommands[] = {
    // Set-up.
    {"library-folder", 1, 1, "library-folder PATH", NoCheck},
    {"watch-folder", 1, 1, "watch-folder PATH", NoCheck},
    {"timeout", 1, 1, "timeout SECONDS", NonNegativeNumber},
    {"run", 1, 1, "run PLUGIN", PluginName},
    {"expect-return", 1, 1, "expect-return HEX", HexValue},
    // Driving the dialog.
    {"click", 1, 1, "click ID", IdOnly},
    {"type", 2, 2, "type ID \"text\"", IdOnly},
    {"select", 2, 2, "select ID INDEX|\"text\"", IdIndexOrText},
    {"key", 1, 1, "key enter|escape|tab|shift-tab|space|up|down|left|right|delete", KeyName},
    {"focus", 1, 1, "focus ID", IdOnly},
    {"context-menu", 1, 1, "context-menu ID", IdOnly},
    {"choose-menu", 1, 1, "choose-menu ID", IdOnly},
    {"command", 1, 1, "command ID", IdOnly},
    {"end-wait", 0, 0, "end-wait", NoCheck},
    {"wait", 1, 1, "wait MS", NonNegativeNumber},
    {"delete-file", 1, 1, "delete-file PATH", NoCheck},
    // Answers to prompts.
    {"answer", 2, SIZE_MAX,
     "answer message-box|open-file|save-file|folder|prompt|select-geometry|pick-point|open-part|dynamic-xform ...",
     Answer},
    // Checks.
    {"check-text", 2, 2, "check-text ID \"text\"", IdOnly},
    {"check-enabled", 2, 2, "check-enabled ID yes|no", IdYesNo},
    {"check-visible", 2, 2, "check-visible ID yes|no", IdYesNo},
    {"check-checked", 2, 2, "check-checked ID yes|no", IdYesNo},
    {"check-image", 2, 2, "check-image ID yes|no", IdYesNo},
    {"check-title", 1, 1, "check-title \"text\"", NoCheck},
    {"check-list", 1, SIZE_MAX, "check-list ID \"a\" \"b\" ...", IdOnly},
    {"check-selected", 2, 2, "check-selected ID INDEX", IdInteger},
    {"check-focus", 1, 1, "check-focus ID", IdOnly},
    {"check-message", 1, 1, "check-message \"text\"", NoCheck},
    {"check-no-message", 0, 0, "check-no-message", NoCheck},
    {"check-exists", 1, 1, "check-exists PATH", NoCheck},
    {"check-missing", 1, 1, "check-missing PATH", NoCheck},
    {"check-written", 1, 1, "check-written PATH", NoCheck},
    // The current part.
    {"part-new", 0, 0, "part-new", NoCheck},
    {"part-load", 1, 1, "part-load PATH", NoCheck},
    {"part-save", 1, 1, "part-save PATH", NoCheck},
    {"level-show", 2, 2, "level-show LEVEL yes|no", LevelYesNo},
    {"plane", 2, 5, "plane TYPE VIEW [OX OY OZ]", PlaneArgs},
    {"machine-group", 1, 9, "machine-group block SX SY SZ OX OY OZ ORIGINCODE VIEW | round D L OX OY OZ VIEW | none",
     MachineGroupArgs},
    {"undo", 0, 0, "undo", NoCheck},
    {"view-fit", 0, 0, "view-fit", NoCheck},
    {"check-entities", 1, 1, "check-entities COUNT", CountArg},
    {"check-entity", 6, 9, "check-entity INDEX point|line|arc LEVEL X Y Z ...", EntityArgs},
    {"check-bits", 3, 3, "check-bits INDEX MASK VALUE", BitsArgs},
    {"check-level-visible", 2, 2, "check-level-visible LEVEL yes|no", LevelYesNo},
    {"check-undo-depth", 1, 1, "check-undo-depth N", CountArg},
    {"check-part-name", 1, 1, "check-part-name \"text\"", NoCheck},
    // Pictures.
    {"screenshot", 2, 2, "screenshot ID|dialog|main|graphics FILE.png", ScreenshotTarget},
};

const CommandSyntax* FindSyntax(const std::string& name)
{
    for (const auto& syntax : kCommands)
        if (name == syntax.name) return &syntax;
    return nullptr;
}

} // namespace

std::vector<std::string> CommandNames()
{
    std::vector<std::string> names;
    for (const auto& syntax : kCommands) names.push_back(syntax.name);
    return names;
}

Script ParseScript(const std::string& text, const std::string& file, const VariableLookup& lookup)
{
    Script script;
    script.file = file;
    std::string content = text;
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3); // UTF-8 byte order mark
    std::istringstream lines(content);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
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
        if (words[0].quoted) throw ScenarioError(file, number, "a line must start with a command, not \"" + words[0].text + "\"");
        command.name = words[0].text;
        command.args.assign(words.begin() + 1, words.end());
        // The line without its comment, for reports.
        std::string source;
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

        const CommandSyntax* syntax = FindSyntax(command.name);
        if (!syntax) throw ScenarioError(file, number, "unknown command " + command.name);
        size_t count = command.args.size();
        if (count < syntax->minArgs || count > syntax->maxArgs) {
            std::string expected = syntax->minArgs == syntax->maxArgs
                                       ? std::to_string(syntax->minArgs)
                                       : (syntax->maxArgs == SIZE_MAX ? "at least " + std::to_string(syntax->minArgs)
                                                                      : std::to_string(syntax->minArgs) + " to " +
                                                                            std::to_string(syntax->maxArgs));
            throw ScenarioError(file, number,
                                command.name + " takes " + expected + " argument" + (syntax->maxArgs == 1 || (syntax->minArgs == 1 && syntax->maxArgs == SIZE_MAX) ? "" : "s") +
                                    ", not " + std::to_string(count) + " (usage: " + syntax->usage + ")");
        }
        for (auto& arg : command.args) {
            try {
                arg.text = ExpandVariables(arg.text, lookup);
            } catch (const std::invalid_argument& e) {
                throw ScenarioError(file, number, e.what());
            }
        }
        if (std::string complaint = syntax->validate(command); !complaint.empty())
            throw ScenarioError(file, number, command.name + ": " + complaint);
        script.commands.push_back(std::move(command));
    }
    return script;
}

} // namespace scenario

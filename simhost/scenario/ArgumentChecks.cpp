/*
 * Holds the argument checks the command table names. Each takes a whole Command and returns either
 * an empty string when the arguments have the right form or a complaint quoting the offending
 * argument. Most are built from CheckId, IsWord and the ScenarioNumbers parsers. A quoted argument
 * counts as text, so it fails every numeric and keyword test. Most index args directly and rely on
 * the count being checked already, while IsWord and RealArgs check bounds themselves.
 */
#include "simhost/scenario/ArgumentChecks.h"

#include <algorithm>

#include "simhost/scenario/ScenarioNumbers.h"

namespace scenario {

std::string NoCheck(const Command&) { return {}; }

// For example, "70000" and "-1" are both refused; the id must fit 16 bits.
std::string CheckId(const Command& c, size_t i)
{
    if (c.args[i].quoted) return "the control id must be a number, not \"" + c.Arg(i) + "\"";
    auto id = ParseInteger(c.Arg(i));
    if (!id || *id < 0 || *id > 0xffff) return "the control id must be a number from 0 to 65535, not " + c.Arg(i);
    return {};
}

std::string IdOnly(const Command& c) { return CheckId(c, 0); }

std::string IdYesNo(const Command& c)
{
    if (auto e = CheckId(c, 0); !e.empty()) return e;
    // Yes or no must be unquoted; a quoted "yes" is refused.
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
    // A quoted argument is taken as text and accepted without further checks; an unquoted one must
    // be an index of 0 or more.
    if (!c.args[1].quoted) {
        auto index = ParseInteger(c.Arg(1));
        if (!index || *index < 0) return "expected an index (0 or more) or a \"text\", not " + c.Arg(1);
    }
    return {};
}

std::string IdIndex(const Command& c)
{
    if (auto e = CheckId(c, 0); !e.empty()) return e;
    auto index = c.args[1].quoted ? std::nullopt : ParseInteger(c.Arg(1));
    if (!index || *index < 0) return "expected a row index (0 or more), not " + c.Arg(1);
    return {};
}

std::string IdPoint(const Command& c)
{
    if (auto e = CheckId(c, 0); !e.empty()) return e;
    // Arguments 1 and 2 are X and Y; any integer passes, negatives included.
    for (size_t i = 1; i < 3; ++i)
        if (c.args[i].quoted || !ParseInteger(c.Arg(i)))
            return "expected a pixel position (a whole number), not " + c.Arg(i);
    return {};
}

std::string IdYesNoOrImage(const Command& c)
{
    if (auto e = CheckId(c, 0); !e.empty()) return e;
    // Yes and no are tried first; otherwise the argument must be an image id.
    if (!c.args[1].quoted && ParseYesNo(c.Arg(1))) return {};
    auto id = c.args[1].quoted ? std::nullopt : ParseInteger(c.Arg(1));
    // Image ids run from 1 to 65535, so 0 is refused here, although it is a valid control id.
    if (!id || *id < 1 || *id > 0xffff) return "expected yes, no or the id of a PNG image, not " + c.Arg(1);
    return {};
}

std::string TitleArgs(const Command& c)
{
    // Only a second argument is checked, so the title alone always passes.
    if (c.args.size() == 2 && !IsWord(c, 1, "prefix") && !IsWord(c, 1, "suffix"))
        return "expected prefix or suffix after the title, not " + c.Arg(1);
    return {};
}

std::string NonNegativeNumber(const Command& c)
{
    auto value = ParseInteger(c.Arg(0));
    if (c.args[0].quoted || !value || *value < 0)
        return "expected a number of milliseconds or seconds, not " + c.Arg(0);
    return {};
}

std::string HexValue(const Command& c)
{
    // Only ParseHex's verdict decides.
    if (!ParseHex(c.Arg(0))) return "expected a hexadecimal value such as 0x80000000, not " + c.Arg(0);
    return {};
}

std::string PluginName(const Command& c)
{
    const std::string& name = c.Arg(0);
    // Only ASCII letters, digits, '_' and '-' are allowed, and an empty name is refused.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char ch) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                ch == '-';
        }))
        return "a plug-in is named by letters, digits, '_' and '-' (such as Rigwright), not \"" + name + "\"";
    return {};
}

std::string KeyName(const Command& c)
{
    static const char* keys[] = {"enter", "escape", "tab",  "shift-tab", "space",
                                 "up",    "down",   "left", "right",     "delete"};
    // Matching is exact and case-sensitive, and the key must be unquoted.
    for (const char* k : keys)
        if (!c.args[0].quoted && c.Arg(0) == k) return {};
    return "unknown key " + c.Arg(0) + " (enter, escape, tab, shift-tab, space, up, down, left, right or delete)";
}

std::string ScreenshotTarget(const Command& c)
{
    if (!c.args[0].quoted && (c.Arg(0) == "dialog" || c.Arg(0) == "main" || c.Arg(0) == "graphics")) return {};
    // Anything other than the three keywords must be a control id, but CheckId's own message is
    // replaced by one that lists all the choices.
    if (auto e = CheckId(c, 0); !e.empty()) return "expected a control id, dialog, main or graphics, not " + c.Arg(0);
    return {};
}

std::string YesNoOnly(const Command& c)
{
    if (c.args[0].quoted || !ParseYesNo(c.Arg(0))) return "expected yes or no, not " + c.Arg(0);
    return {};
}

std::string PngSizeArgs(const Command& c)
{
    // Arguments 1 and 2 are width and height; argument 0, the file, is not checked.
    for (size_t i = 1; i <= 2; ++i) {
        auto n = c.args[i].quoted ? std::nullopt : ParseInteger(c.Arg(i));
        if (!n || *n < 1) return "expected a size in pixels (1 or more), not " + c.Arg(i);
    }
    return {};
}

std::string PngColourArgs(const Command& c)
{
    // The argument must begin with a literal lowercase "0x" before ParseHex runs, and must then be
    // at most 0xFFFFFF, so "0x1000000" is refused.
    auto colour = c.args[1].quoted || !c.Arg(1).starts_with("0x") ? std::nullopt : ParseHex(c.Arg(1));
    if (!colour || *colour > 0xFFFFFF) return "expected a colour 0xRRGGBB, not " + c.Arg(1);
    if (c.args[2].quoted || !ParseYesNo(c.Arg(2))) return "expected yes or no, not " + c.Arg(2);
    return {};
}

bool IsWord(const Command& c, size_t i, const char* word)
{
    // Bounds-checked, so callers may ask beyond the last argument and simply get false.
    return i < c.args.size() && !c.args[i].quoted && c.Arg(i) == word;
}

// count real numbers from argument `from` on; returns the complaint or "".
std::string RealArgs(const Command& c, size_t from, size_t count)
{
    // Stops at the last argument, so fewer than count arguments still pass; callers check the
    // count.
    for (size_t i = from; i < from + count && i < c.args.size(); ++i)
        if (c.args[i].quoted || !ParseReal(c.Arg(i))) return "expected a number, not " + c.Arg(i);
    return {};
}

std::string ViewArg(const Command& c, size_t i)
{
    auto view = c.args[i].quoted ? std::nullopt : ParseInteger(c.Arg(i));
    // Accepts view numbers from 1 to 32767, the positive range of a 16-bit signed value.
    if (!view || *view < 1 || *view > 32767) return "expected a view number (1 or more), not " + c.Arg(i);
    return {};
}

} // namespace scenario

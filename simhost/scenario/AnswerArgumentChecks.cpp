/*
 * Checks an answer command's arguments according to the prompt kind named in its first argument,
 * returning a complaint or an empty string. The kind must be unquoted, and each kind fixes its own
 * argument count and form. PromptCheckArgs accepts only the four file and part prompt kinds.
 */
#include "simhost/scenario/ArgumentChecks.h"

#include "simhost/scenario/ScenarioNumbers.h"

namespace scenario {

std::string AnswerArgs(const Command& c)
{
    const std::string& kind = c.Arg(0);
    // A quoted kind is refused before any comparison, so a quoted "message-box" is never taken as
    // a kind.
    if (c.args[0].quoted) return "unknown prompt kind \"" + kind + "\"";
    if (kind == "message-box") {
        if (c.args.size() != 2) return "answer message-box takes one of ok, yes, no, cancel, abort, retry, ignore";
        static const char* buttons[] = {"ok", "yes", "no", "cancel", "abort", "retry", "ignore"};
        // The button must be unquoted and match one of the listed words exactly.
        for (const char* b : buttons)
            if (!c.args[1].quoted && c.Arg(1) == b) return {};
        return "unknown message box answer " + c.Arg(1) + " (ok, yes, no, cancel, abort, retry or ignore)";
    }
    if (kind == "open-file" || kind == "save-file" || kind == "folder") {
        if (c.args.size() != 2) return "answer " + kind + " takes a PATH or cancel";
        // The path may be quoted or not; only its emptiness is checked.
        if (c.Arg(1).empty()) return "answer " + kind + ": the path is empty";
        return {};
    }
    if (kind == "prompt") {
        if (c.args.size() != 3) return "answer prompt takes a TAG and the answer's TEXT";
        if (c.Arg(1).empty()) return "answer prompt: the tag is empty";
        return {};
    }
    // Cancel counts only as the sole argument after the kind; select-geometry, pick-point and
    // dynamic-xform use it.
    const bool cancel = c.args.size() == 2 && IsWord(c, 1, "cancel");
    if (kind == "select-geometry") {
        if (cancel) return {};
        if (c.args.size() < 2 || !(IsWord(c, 1, "levels") || IsWord(c, 1, "entities")))
            return "answer select-geometry takes levels N ..., entities INDEX ... or cancel";
        // Levels accept any integer, negatives included, while entity indices must be 0 or more.
        // The keyword with no numbers after it also passes.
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
        // The count was just checked as 4, so exactly the three reals from argument 1 are checked.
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

std::string PromptCheckArgs(const Command& c)
{
    // Only the kind is checked; the file name and folder arguments are not.
    for (const char* kind : {"open-file", "save-file", "folder", "open-part"})
        if (IsWord(c, 0, kind)) return {};
    return "unknown prompt kind " + c.Arg(0) + " (open-file, save-file, folder or open-part)";
}

} // namespace scenario

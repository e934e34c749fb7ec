/*
 * Holds the table of script commands. Each entry gives a name, the minimum and maximum argument
 * counts, a usage text and the check run on the arguments' form. CommandSyntaxes exposes the whole
 * table, FindCommandSyntax looks one entry up by name, and CommandNames lists the names. The named
 * checks index their arguments within each entry's bounds; IdYesNo, for instance, reads args[1]
 * and is paired with a minimum of 2.
 */
#include "simhost/scenario/CommandSyntax.h"

#include "simhost/scenario/ArgumentChecks.h"

namespace scenario {

namespace {

// Table order sets the order of CommandNames and which entry a lookup finds first. kAnyNumber
// leaves the maximum open, as for answer and check-list. Some checks cover only part of the
// arguments; "type" checks only its id, not the text.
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
    {"edit-label", 2, 2, "edit-label ID INDEX", IdIndex},
    {"type-label", 2, 2, "type-label ID \"text\"", IdOnly},
    {"click-at", 3, 3, "click-at ID X Y", IdPoint},
    {"double-click-at", 3, 3, "double-click-at ID X Y", IdPoint},
    {"command", 1, 1, "command ID", IdOnly},
    {"end-wait", 0, 0, "end-wait", NoCheck},
    {"wait", 1, 1, "wait MS", NonNegativeNumber},
    {"delete-file", 1, 1, "delete-file PATH", NoCheck},
    // Answers to prompts.
    {"answer", 2, kAnyNumber,
     "answer message-box|open-file|save-file|folder|prompt|select-geometry|pick-point|open-part|dynamic-xform ...",
     AnswerArgs},
    // Checks.
    {"check-text", 2, 2, "check-text ID \"text\"", IdOnly},
    {"check-enabled", 2, 2, "check-enabled ID yes|no", IdYesNo},
    {"check-visible", 2, 2, "check-visible ID yes|no", IdYesNo},
    {"check-hscroll", 2, 2, "check-hscroll ID yes|no", IdYesNo},
    {"check-checked", 2, 2, "check-checked ID yes|no", IdYesNo},
    {"check-image", 2, 2, "check-image ID yes|no|PNG-ID", IdYesNoOrImage},
    {"check-title", 1, 2, "check-title \"text\" [prefix|suffix]", TitleArgs},
    {"check-command-enabled", 2, 2, "check-command-enabled ID yes|no", IdYesNo},
    {"check-tooltip", 2, 2, "check-tooltip ID \"text\"", IdOnly},
    {"check-list", 1, kAnyNumber, "check-list ID \"a\" \"b\" ...", IdOnly},
    {"check-selected", 2, 2, "check-selected ID INDEX", IdInteger},
    {"check-focus", 1, 1, "check-focus ID", IdOnly},
    {"check-message", 1, 1, "check-message \"text\"", NoCheck},
    {"check-no-message", 0, 0, "check-no-message", NoCheck},
    {"check-exists", 1, 1, "check-exists PATH", NoCheck},
    {"check-missing", 1, 1, "check-missing PATH", NoCheck},
    {"check-written", 1, 1, "check-written PATH", NoCheck},
    {"check-prompt", 3, 3, "check-prompt open-file|save-file|folder|open-part \"file name\" \"folder\"",
     PromptCheckArgs},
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
    {"grid", 1, 1, "grid yes|no", YesNoOnly},
    {"check-grid", 1, 1, "check-grid yes|no", YesNoOnly},
    {"check-entities", 1, 1, "check-entities COUNT", CountArg},
    {"check-entity", 6, 9, "check-entity INDEX point|line|arc LEVEL X Y Z ...", EntityArgs},
    {"check-bits", 3, 3, "check-bits INDEX MASK VALUE", BitsArgs},
    {"check-level-visible", 2, 2, "check-level-visible LEVEL yes|no", LevelYesNo},
    {"check-undo-depth", 1, 1, "check-undo-depth N", CountArg},
    {"check-part-name", 1, 1, "check-part-name \"text\"", NoCheck},
    {"check-axes", 1, 4, "check-axes COUNT [X Y Z]", AxesArgs},
    // Pictures.
    {"screenshot", 2, 2, "screenshot ID|dialog|main|graphics FILE.png", ScreenshotTarget},
    {"check-png", 3, 3, "check-png FILE.png WIDTH HEIGHT", PngSizeArgs},
    {"check-png-colour", 3, 3, "check-png-colour FILE.png 0xRRGGBB yes|no", PngColourArgs},
};

} // namespace

// The span covers a static array, so it stays valid for the whole run.
std::span<const CommandSyntax> CommandSyntaxes() { return kCommands; }

// A linear scan with an exact, case-sensitive comparison. The result points into the static table,
// or is nullptr for an unknown name.
const CommandSyntax* FindCommandSyntax(const std::string& name)
{
    for (const auto& syntax : kCommands)
        if (name == syntax.name) return &syntax;
    return nullptr;
}

std::vector<std::string> CommandNames()
{
    // A fresh copy on every call, in table order.
    std::vector<std::string> names;
    for (const auto& syntax : kCommands) names.push_back(syntax.name);
    return names;
}

} // namespace scenario

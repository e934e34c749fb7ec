/*
 * Tests the scenario script language end to end: SplitLine breaks one line into words, ParseScript
 * turns a whole script into commands with their line numbers, and each command's arguments are
 * checked against the command syntax table. The helpers ParseError and SplitError turn the
 * exceptions into message strings, so that every case compares exact text and an empty string
 * means the input was accepted. Table tests pass many scripts through ExpectParseErrors, and each
 * script is parsed on its own. Variable expansion, the number and keyword parsers, and the
 * consistency of the syntax table itself are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "simhost/scenario/CommandSyntax.h"
#include "simhost/scenario/ScenarioScript.h"

using namespace scenario;

namespace {

// The error message of parsing text, or "" when it parses.
std::string ParseError(const std::string& text)
{
    // The parsed script is thrown away. Only whether the call throws matters, and the file name
    // "t.scn" shows up in every message as "scenario t.scn:N:".
    try {
        ParseScript(text, "t.scn");
    } catch (const ScenarioError& e) {
        // what() gives a const char*, which is copied into the returned std::string, so the
        // EXPECT_EQ calls compare text rather than pointers.
        return e.what();
    }
    // Reached only when nothing was thrown. A case that expects "" then fails and shows the actual
    // message.
    return {};
}

// A script and the error parsing it gives ("" when it parses).
struct ParseCase {
    // The script text, which may hold several lines. The whole text is parsed as one script.
    const char* text;
    // The complete expected message, including the "scenario FILE:LINE:" prefix.
    const char* error;
};

void ExpectParseErrors(std::initializer_list<ParseCase> cases)
{
    // Streaming the text into the assertion makes a failing row name its own script, which matters
    // in tables of dozens of rows.
    for (const ParseCase& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
}

// What SplitLine rejects the line with, or "" when it splits it.
std::string SplitError(const std::string& line)
{
    // SplitLine reports bad quoting as std::invalid_argument with no file or line. ParseScript
    // adds that prefix itself, as the unclosed-quote test further down shows.
    try {
        SplitLine(line);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(SplitLine, SeparatesWordsByBlanksAndTabs)
{
    // A mix of leading, trailing and repeated blanks and tabs gives no empty words.
    auto args = SplitLine("  click\t 1001   ");
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].text, "click");
    EXPECT_EQ(args[1].text, "1001");
    // Bare words carry quoted false. The select command depends on this flag to tell an index from
    // text.
    EXPECT_FALSE(args[1].quoted);
}

TEST(SplitLine, KeepsQuotedTextWithBlanksAndEscapes)
{
    auto args = SplitLine(R"(type 1001 "a \"b\" c\\d" x)");
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[2].text, "a \"b\" c\\d");
    EXPECT_TRUE(args[2].quoted);
    EXPECT_EQ(args[3].text, "x");
}

TEST(SplitLine, KeepsBackslashesOfPathsInQuotes)
{
    // A backslash that comes before any other character is kept as it is, so Windows paths in
    // quotes need no doubled backslashes.
    auto args = SplitLine(R"(answer open-file "C:\parts\vice.mcx")");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[2].text, R"(C:\parts\vice.mcx)");
}

TEST(SplitLine, EmptyQuotesAreAnArgument)
{
    // An empty pair of quotes still produces an argument, and its quoted flag is what tells it
    // apart from a missing argument.
    auto args = SplitLine(R"(type 1001 "")");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[2].text, "");
    EXPECT_TRUE(args[2].quoted);
}

TEST(SplitLine, HashOutsideQuotesStartsAComment)
{
    // A # inside quotes is plain text. An unquoted # drops itself and the rest of the line.
    auto args = SplitLine(R"(check-text 5 "# not a comment" # a comment)");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[2].text, "# not a comment");
    // A line holding only a comment splits into no words, which ParseScript then skips like a
    // blank line.
    EXPECT_TRUE(SplitLine("   # only a comment").empty());
}

TEST(SplitLine, RejectsAnUnclosedQuote)
{
    EXPECT_EQ(SplitError(R"(type 1 "abc)"), "the text in double quotes has no closing quote");
    // Here the last quote is escaped by the backslash before it, so nothing closes the quoted
    // text.
    EXPECT_EQ(SplitError(R"(type 1 "abc\")"), "the text in double quotes has no closing quote");
}

TEST(SplitLine, RejectsTextGluedToQuotes)
{
    // A quoted argument must stand alone. Text glued after the closing quote, or before the
    // opening one, is refused rather than joined to it.
    EXPECT_EQ(SplitError(R"(type 1 "abc"def)"), "a blank must follow the closing quote of \"abc\"");
    EXPECT_EQ(SplitError(R"(type 1 abc"def")"), "a double quote may only start an argument");
}

TEST(ParseScript, SkipsBlankLinesAndCommentsAndKeepsLineNumbers)
{
    Script script = ParseScript("# heading\n\nrun Rigdrop\r\n   \nclick 1 # OK\n", "a.scn");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].name, "run");
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[0].Arg(0), "Rigdrop");
    EXPECT_EQ(script.commands[1].line, 5);
    // source holds the command's own text, with the comment and the blanks before it removed.
    EXPECT_EQ(script.commands[1].source, "click 1");
    // Where() joins the file name and line number in the same "file:line" form that error messages
    // carry.
    EXPECT_EQ(script.commands[1].Where(), "a.scn:5");
}

TEST(ParseScript, IgnoresAByteOrderMark)
{
    // The mark before the first command is dropped, so the first word compares as a plain "run".
    Script script = ParseScript("\xEF\xBB\xBFrun Rigwright\n", "a.scn");
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].name, "run");
}

TEST(ParseScript, NamesFileAndLineOfAnUnknownCommand)
{
    // The empty second line still counts, so the unknown name on the third line is reported at :3.
    EXPECT_EQ(ParseError("run Rigdrop\n\nklick 1\n"), "scenario t.scn:3: unknown command klick");
}

TEST(ParseScript, NamesTheExpectedNumberOfArguments)
{
    // The messages use "argument" for one and "arguments" otherwise. Commands with no fixed
    // maximum say "at least" and end their usage with "...". check-list with only an ID meets its
    // minimum of one.
    ExpectParseErrors({
        {"click\n", "scenario t.scn:1: click takes 1 argument, not 0 (usage: click ID)"},
        {"type 1001\n", "scenario t.scn:1: type takes 2 arguments, not 1 (usage: type ID \"text\")"},
        {"end-wait now\n", "scenario t.scn:1: end-wait takes 0 arguments, not 1 (usage: end-wait)"},
        {"check-list 1001\n", ""}, // an empty list
        {"check-list\n",
         "scenario t.scn:1: check-list takes at least 1 argument, not 0 (usage: check-list ID \"a\" \"b\" ...)"},
        {"check-list 1001 \"a\" \"b\" \"c\"\n", ""},
    });
}

TEST(ParseScript, ControlIdsAreNumbers)
{
    // A control id is an unquoted decimal or 0x hexadecimal number from 0 to 65535. 0x3E9 is 1001
    // and passes; 70000 is above the range. A quoted number is refused, and that message keeps the
    // quotes.
    ExpectParseErrors({
        {"click OK\n", "scenario t.scn:1: click: the control id must be a number from 0 to 65535, not OK"},
        {"click \"1\"\n", "scenario t.scn:1: click: the control id must be a number, not \"1\""},
        {"click 70000\n", "scenario t.scn:1: click: the control id must be a number from 0 to 65535, not 70000"},
        {"click 0x3E9\n", ""},
    });
}

TEST(ParseScript, ChecksKeywords)
{
    // Keywords match case-sensitively and only when unquoted, so "no" in quotes fails for
    // check-grid. check-image takes yes, no or a nonzero image id, so 0 fails. check-png sizes
    // must be at least 1. Colours need the 0x prefix and must be at most 0xFFFFFF, so both 808080
    // and 0x1000000 fail.
    ExpectParseErrors({
        {"check-enabled 1 maybe\n", "scenario t.scn:1: check-enabled: expected yes or no, not maybe"},
        {"check-enabled 1 yes\ncheck-checked 2 no\n", ""},
        {"check-image 18009 shown\n",
         "scenario t.scn:1: check-image: expected yes, no or the id of a PNG image, not shown"},
        {"check-image 18009 yes\ncheck-image 18009 no\ncheck-image 18052 18027\n", ""},
        {"check-image 18052 0\n", "scenario t.scn:1: check-image: expected yes, no or the id of a PNG image, not 0"},
        {"check-image 18052 \"18027\"\n",
         "scenario t.scn:1: check-image: expected yes, no or the id of a PNG image, not 18027"},
        {"delete-file\n", "scenario t.scn:1: delete-file takes 1 argument, not 0 (usage: delete-file PATH)"},
        {"delete-file \"C:\\lib\\a.smk\"\n", ""},
        {"key return\n",
         "scenario t.scn:1: key: unknown key return (enter, escape, tab, shift-tab, space, up, down, left, right or "
         "delete)"},
        {"key enter\nkey escape\nkey tab\nkey shift-tab\n", ""},
        {"expect-return 0xZZ\n",
         "scenario t.scn:1: expect-return: expected a hexadecimal value such as 0x80000000, not 0xZZ"},
        {"wait -5\n", "scenario t.scn:1: wait: expected a number of milliseconds or seconds, not -5"},
        {"run \"Rig drop\"\n",
         "scenario t.scn:1: run: a plug-in is named by letters, digits, '_' and '-' (such as Rigwright), not \"Rig "
         "drop\""},
        {"screenshot window x.png\n",
         "scenario t.scn:1: screenshot: expected a control id, dialog, main or graphics, not window"},
        {"screenshot dialog x.png\nscreenshot main y.png\nscreenshot 1001 z.png\n", ""},
        {"screenshot graphics g.png\n", ""},
        {"view-fit\n", ""},
        {"view-fit 2\n", "scenario t.scn:1: view-fit takes 0 arguments, not 1 (usage: view-fit)"},
        {"grid yes\ngrid no\ncheck-grid yes\n", ""},
        {"grid on\n", "scenario t.scn:1: grid: expected yes or no, not on"},
        {"check-grid \"no\"\n", "scenario t.scn:1: check-grid: expected yes or no, not no"},
        {"check-prompt save-file \"vice\" \"C:\\lib\"\ncheck-prompt open-part \"\" \"\"\n", ""},
        {"check-prompt message-box \"a\" \"b\"\n",
         "scenario t.scn:1: check-prompt: unknown prompt kind message-box (open-file, save-file, folder or open-part)"},
        {"check-png t.png 300 250\ncheck-png-colour t.png 0x808080 no\n", ""},
        {"check-png t.png 300 0\n", "scenario t.scn:1: check-png: expected a size in pixels (1 or more), not 0"},
        {"check-png-colour t.png 808080 no\n",
         "scenario t.scn:1: check-png-colour: expected a colour 0xRRGGBB, not 808080"},
        {"check-png-colour t.png 0x1000000 yes\n",
         "scenario t.scn:1: check-png-colour: expected a colour 0xRRGGBB, not 0x1000000"},
        {"check-png-colour t.png 0xFFFFFF maybe\n",
         "scenario t.scn:1: check-png-colour: expected yes or no, not maybe"},
    });
}

TEST(ParseScript, ChecksTheListTitleToolBarAndAxesCommands)
{
    // Row indexes must be 0 or more and unquoted. click-at positions are whole numbers and may be
    // negative. check-title takes an optional prefix or suffix word. check-axes takes a COUNT
    // alone or a COUNT plus exactly three numbers, so two extra numbers are refused.
    ExpectParseErrors({
        {"edit-label 18012 0\ntype-label 18012 \"  Jaw  \"\nclick-at 18012 10 -5\n", ""},
        {"edit-label 18012 -1\n", "scenario t.scn:1: edit-label: expected a row index (0 or more), not -1"},
        {"edit-label 18012 \"Jaw\"\n", "scenario t.scn:1: edit-label: expected a row index (0 or more), not Jaw"},
        {"click-at 18012 10\n", "scenario t.scn:1: click-at takes 3 arguments, not 2 (usage: click-at ID X Y)"},
        {"click-at 18012 1.5 2\n", "scenario t.scn:1: click-at: expected a pixel position (a whole number), not 1.5"},
        {"check-title \"Korvo\" prefix\ncheck-title \"- vice\" suffix\ncheck-title \"Korvo smk - vice\"\n", ""},
        {"check-title \"Korvo\" start\n",
         "scenario t.scn:1: check-title: expected prefix or suffix after the title, not start"},
        {"check-command-enabled 32779 no\ncheck-tooltip 32781 \"Add a component\"\n", ""},
        {"check-command-enabled 32779 off\n", "scenario t.scn:1: check-command-enabled: expected yes or no, not off"},
        {"check-axes 0\ncheck-axes 1 5 6 0\n", ""},
        {"check-axes 1 5 6\n", "scenario t.scn:1: check-axes: check-axes takes a COUNT, then X Y Z or nothing"},
        {"check-axes -1\n", "scenario t.scn:1: check-axes: expected a count (0 or more), not -1"},
        {"check-axes 1 5 six 0\n", "scenario t.scn:1: check-axes: expected a number, not six"},
    });
}

TEST(ParseScript, ChecksAnswers)
{
    // The word after "answer" picks the prompt kind, and each kind sets its own number of
    // arguments. A folder answer may be a bare path with backslashes.
    ExpectParseErrors({
        {"answer message-box yes\nanswer open-file cancel\nanswer save-file \"C:\\a b.smk\"\n"
         "answer folder C:\\x\nanswer prompt point \"1,2,3\"\n",
         ""},
        {"answer message-box perhaps\n",
         "scenario t.scn:1: answer: unknown message box answer perhaps (ok, yes, no, cancel, abort, retry or ignore)"},
        {"answer telegram yes\n",
         "scenario t.scn:1: answer: unknown prompt kind telegram (message-box, open-file, save-file, folder, prompt, "
         "select-geometry, pick-point, open-part or dynamic-xform)"},
        {"answer prompt point\n", "scenario t.scn:1: answer: answer prompt takes a TAG and the answer's TEXT"},
        {"answer message-box yes no\n",
         "scenario t.scn:1: answer: answer message-box takes one of ok, yes, no, cancel, abort, retry, ignore"},
    });
}

TEST(ParseScript, SelectTakesAnIndexOrQuotedText)
{
    // Both lines parse. The quoted flag is what keeps 2 as an index and "2" as text for the
    // handler.
    Script script = ParseScript("select 1001 2\nselect 1001 \"2\"\n", "t.scn");
    EXPECT_FALSE(script.commands[0].args[1].quoted);
    EXPECT_TRUE(script.commands[1].args[1].quoted);
    // A bare word that is not a number counts as neither an index nor text.
    EXPECT_EQ(ParseError("select 1001 two\n"),
              "scenario t.scn:1: select: expected an index (0 or more) or a \"text\", not two");
}

TEST(ParseScript, ALineMustStartWithACommand)
{
    // The command name must be a bare word. Quoting it is refused even when its text names a real
    // command.
    EXPECT_EQ(ParseError("\"click\" 1\n"), "scenario t.scn:1: a line must start with a command, not \"click\"");
}

TEST(ParseScript, ReportsAnUnclosedQuoteWithItsLine)
{
    // The same message SplitLine gives, now with the file name and the line number 2 in front.
    EXPECT_EQ(ParseError("run Rigdrop\ntype 1 \"abc\n"),
              "scenario t.scn:2: the text in double quotes has no closing quote");
}

TEST(ParseScript, ExpandsVariables)
{
    // lookup returns nullopt for names missing from vars, and ParseScript turns that into an
    // error.
    std::map<std::string, std::string> vars{{"OUT", "C:\\out"}, {"N", "3"}};
    auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
    // Expansion works inside quotes: ${OUT} becomes C:\out and ${N} becomes 3, while the backslash
    // before "shot" stays as it is.
    Script script = ParseScript("screenshot dialog \"${OUT}\\shot ${N}.png\"\n", "t.scn", lookup);
    EXPECT_EQ(script.commands[0].Arg(1), "C:\\out\\shot 3.png");
    try {
        // Unquoted words are expanded as well. The name is missing from vars, so lookup returns
        // nullopt and parsing must throw.
        ParseScript("check-exists ${MISSING}\\x\n", "t.scn", lookup);
        FAIL() << "an unknown variable was accepted";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(std::string(e.what()), "scenario t.scn:1: unknown variable ${MISSING}");
        // Besides the message text, ScenarioError carries the line number on its own through
        // Line().
        EXPECT_EQ(e.Line(), 1);
    }
}

TEST(ExpandVariables, LeavesTextWithoutVariablesAlone)
{
    // With an empty lookup, a $ without a following { and braces without a $ pass through
    // unchanged.
    EXPECT_EQ(ExpandVariables("a $b {c}", {}), "a $b {c}");
    try {
        // An unclosed ${ throws std::invalid_argument rather than ScenarioError, because
        // ExpandVariables has no file or line to report.
        ExpandVariables("a ${b", {});
        FAIL() << "an unclosed ${ was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "\"${\" without a closing \"}\"");
    }
}

TEST(Numbers, ParseIntegerTakesDecimalAndHex)
{
    // ParseInteger returns an optional. It accepts decimal, 0x hexadecimal (0x3e9 is 1001) and a
    // leading minus.
    EXPECT_EQ(ParseInteger("1001"), 1001);
    EXPECT_EQ(ParseInteger("0x3e9"), 1001);
    EXPECT_EQ(ParseInteger("-1"), -1);
    // An empty string, trailing letters, a prefix with no digits or a minus alone all give no
    // value.
    EXPECT_FALSE(ParseInteger(""));
    EXPECT_FALSE(ParseInteger("12a"));
    EXPECT_FALSE(ParseInteger("0x"));
    EXPECT_FALSE(ParseInteger("-"));
}

TEST(Numbers, ParseHexTakesUpToEightDigits)
{
    // ParseHex accepts the 0x prefix or none, with at most eight digits. 0xffffffff fits, but the
    // nine digits of 0x100000000 fail.
    EXPECT_EQ(ParseHex("0x80000000"), 0x80000000u);
    EXPECT_EQ(ParseHex("80000000"), 0x80000000u);
    EXPECT_EQ(ParseHex("0xffffffff"), 0xffffffffu);
    EXPECT_FALSE(ParseHex("0x100000000"));
    EXPECT_FALSE(ParseHex("0xg"));
    // FormatHex always writes 0x followed by eight digits, so 2 becomes 0x00000002.
    EXPECT_EQ(FormatHex(0x80000000u), "0x80000000");
    EXPECT_EQ(FormatHex(2u), "0x00000002");
}

TEST(Numbers, YesNo)
{
    // EXPECT_EQ against false checks for a held false. EXPECT_FALSE on "Yes" checks for an empty
    // optional, because the match is case-sensitive.
    EXPECT_EQ(ParseYesNo("yes"), true);
    EXPECT_EQ(ParseYesNo("no"), false);
    EXPECT_FALSE(ParseYesNo("Yes"));
}

TEST(CommandNames, ListsTheLanguage)
{
    // Only a sample of names is checked for presence; the full list is covered by the syntax-table
    // test.
    auto names = CommandNames();
    for (const char* name : {"run", "click", "type", "select", "key", "answer", "check-text", "screenshot",
                             "watch-folder", "check-written", "library-folder"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// --- the commands on the host's current part ----------------------------------------

TEST(ParseScript, AcceptsThePartCommands)
{
    // One script that uses every part command must parse without an error. It includes negative
    // level numbers, named plane types, reals with exponents, and bit masks in both hexadecimal
    // and decimal.
    EXPECT_EQ(ParseError("part-new\n"
                         "part-load \"C:\\parts\\vice.kpart\"\n"
                         "part-save out/merged.kpart\n"
                         "level-show 10 yes\n"
                         "level-show -3 no\n"
                         "plane 3 1\n"
                         "plane wcs 7 10 -20.5 1e-3\n"
                         "plane gview 2\n"
                         "machine-group block 100 60 20 0 0 0 5 1\n"
                         "machine-group round 40 80 0 0 -1.5 2\n"
                         "machine-group none\n"
                         "undo\n"
                         "check-entities 28\n"
                         "check-entity 8 line 1 10 -20 0 170 -20 0\n"
                         "check-entity 13 point 1 90 20 30\n"
                         "check-entity 12 arc 1 90 20 0 10 0 360\n"
                         "check-bits 0 0xFFFF 0x401\n"
                         "check-bits 3 1028 1024\n"
                         "check-level-visible 10 no\n"
                         "check-undo-depth 0\n"
                         "check-part-name \"C:\\parts\\vice.kpart\"\n"),
              "");
}

TEST(ParseScript, ChecksThePartCommandsArguments)
{
    // Level numbers must fit the parser's range, so 99999999999 fails. A plane type is 0 to 3 or a
    // name, and a view is 1 or more. The origin is optional but needs all three values. Reals are
    // decimal only, so 0x10 and inf are refused.
    ExpectParseErrors({
        {"level-show ten yes\n", "scenario t.scn:1: level-show: expected a level number, not ten"},
        {"level-show 10 maybe\n", "scenario t.scn:1: level-show: expected yes or no, not maybe"},
        {"check-level-visible 99999999999 yes\n",
         "scenario t.scn:1: check-level-visible: expected a level number, not 99999999999"},
        {"plane 4 1\n", "scenario t.scn:1: plane: expected a plane type (0 to 3, gview, tplane, cplane or wcs), not 4"},
        {"plane top 1\n",
         "scenario t.scn:1: plane: expected a plane type (0 to 3, gview, tplane, cplane or wcs), not top"},
        {"plane 3 0\n", "scenario t.scn:1: plane: expected a view number (1 or more), not 0"},
        {"plane 3 1 10 20\n", "scenario t.scn:1: plane: plane takes TYPE VIEW and, optionally, the origin OX OY OZ"},
        {"plane 3 1 10 x 0\n", "scenario t.scn:1: plane: expected a number, not x"},
        {"plane 3 1 0x10 0 0\n", "scenario t.scn:1: plane: expected a number, not 0x10"},
        {"plane 3 1 inf 0 0\n", "scenario t.scn:1: plane: expected a number, not inf"},
    });
}

TEST(ParseScript, ChecksTheMachineGroupArguments)
{
    // The first word picks the shape, and each shape takes a fixed number of values. The origin
    // code runs from 0 to 8, the view must be 1 or more, and a quoted shape word is refused.
    ExpectParseErrors({
        {"machine-group block 100 60 20 0 0 0 5\n",
         "scenario t.scn:1: machine-group: usage: machine-group block SX SY SZ OX OY OZ ORIGINCODE VIEW"},
        {"machine-group block 100 60 20 0 0 0 70000 1\n",
         "scenario t.scn:1: machine-group: expected an origin position code (0 to 8), not 70000"},
        {"machine-group block 100 60 20 0 0 0 1 0\n",
         "scenario t.scn:1: machine-group: expected a view number (1 or more), not 0"},
        {"machine-group round 40 80 0 0 0\n",
         "scenario t.scn:1: machine-group: usage: machine-group round DIAMETER LENGTH OX OY OZ VIEW"},
        {"machine-group round 40 eighty 0 0 0 1\n", "scenario t.scn:1: machine-group: expected a number, not eighty"},
        {"machine-group none 1\n", "scenario t.scn:1: machine-group: machine-group none takes nothing more"},
        {"machine-group cone 1\n", "scenario t.scn:1: machine-group: expected block, round or none, not cone"},
        {"machine-group \"none\"\n", "scenario t.scn:1: machine-group: expected block, round or none, not none"},
    });
}

TEST(ParseScript, ChecksTheEntityChecks)
{
    // The number of coordinates depends on the kind: a line takes 6 and a point takes 3. The index
    // must be 0 or more. check-bits values must fit in 32 bits, and the command needs all three
    // arguments.
    ExpectParseErrors({
        {"check-entity 0 line 1 0 0 0\n",
         "scenario t.scn:1: check-entity: check-entity INDEX line LEVEL takes 6 numbers (X1 Y1 Z1 X2 Y2 Z2)"},
        {"check-entity 0 point 1 0 0 0 1 2 3\n",
         "scenario t.scn:1: check-entity: check-entity INDEX point LEVEL takes 3 numbers (X Y Z)"},
        {"check-entity 0 circle 1 0 0 0\n", "scenario t.scn:1: check-entity: expected point, line or arc, not circle"},
        {"check-entity -1 point 1 0 0 0\n",
         "scenario t.scn:1: check-entity: expected an entity index (0 or more), not -1"},
        {"check-entity 0 point one 0 0 0\n", "scenario t.scn:1: check-entity: expected a level number, not one"},
        {"check-entity 0 point 1 0 y 0\n", "scenario t.scn:1: check-entity: expected a number, not y"},
        {"check-entities -1\n", "scenario t.scn:1: check-entities: expected a count (0 or more), not -1"},
        {"check-undo-depth many\n", "scenario t.scn:1: check-undo-depth: expected a count (0 or more), not many"},
        {"check-bits 0 0x1FFFFFFFF 0\n",
         "scenario t.scn:1: check-bits: expected a bit value (decimal or 0x hexadecimal, 32 bits), not 0x1FFFFFFFF"},
        {"check-bits 0 4\n",
         "scenario t.scn:1: check-bits takes 3 arguments, not 2 (usage: check-bits INDEX MASK VALUE)"},
        {"part-load\n", "scenario t.scn:1: part-load takes 1 argument, not 0 (usage: part-load PATH)"},
        {"undo 1\n", "scenario t.scn:1: undo takes 0 arguments, not 1 (usage: undo)"},
    });
}

TEST(ParseScript, ChecksTheAnswersOfThePartsPrompts)
{
    // The levels and entities lists may be empty, and level numbers may be negative. Every kind
    // here also accepts a bare cancel.
    EXPECT_EQ(ParseError("answer select-geometry levels 1 2 3\n"
                         "answer select-geometry entities 0 4 5\n"
                         "answer select-geometry entities\n"
                         "answer select-geometry levels -2\n"
                         "answer select-geometry cancel\n"
                         "answer pick-point 1 -2.5 3e2\n"
                         "answer pick-point cancel\n"
                         "answer open-part \"C:\\parts\\vice.kpart\"\n"
                         "answer open-part cancel\n"
                         "answer dynamic-xform 5 0 0\n"
                         "answer dynamic-xform cancel\n"),
              "");
    // Keywords such as levels and cancel count only when unquoted. An open-part path must not be
    // empty. A kind with no answer fails the general minimum-argument check before any
    // kind-specific check runs.
    ExpectParseErrors({
        {"answer select-geometry 1 2\n",
         "scenario t.scn:1: answer: answer select-geometry takes levels N ..., entities INDEX ... or cancel"},
        {"answer select-geometry entities 0 -1\n",
         "scenario t.scn:1: answer: answer select-geometry entities: expected an entity index (0 or more), not -1"},
        {"answer select-geometry levels one\n",
         "scenario t.scn:1: answer: answer select-geometry levels: expected a level number, not one"},
        {"answer select-geometry \"levels\" 1\n",
         "scenario t.scn:1: answer: answer select-geometry takes levels N ..., entities INDEX ... or cancel"},
        {"answer pick-point 1 2\n", "scenario t.scn:1: answer: answer pick-point takes X Y Z or cancel"},
        {"answer dynamic-xform 1 2 zed\n",
         "scenario t.scn:1: answer: answer dynamic-xform: expected a number, not zed"},
        {"answer pick-point \"cancel\"\n", "scenario t.scn:1: answer: answer pick-point takes X Y Z or cancel"},
        {"answer open-part\n",
         "scenario t.scn:1: answer takes at least 2 arguments, not 1 (usage: answer message-box|open-file|save-file|"
         "folder|prompt|select-geometry|pick-point|open-part|dynamic-xform ...)"},
        {"answer open-part a b\n", "scenario t.scn:1: answer: answer open-part takes a PATH or cancel"},
        {"answer open-part \"\"\n", "scenario t.scn:1: answer: answer open-part: the path is empty"},
        // The older kinds keep their number of arguments.
        {"answer message-box yes no\n",
         "scenario t.scn:1: answer: answer message-box takes one of ok, yes, no, cancel, abort, retry, ignore"},
        {"answer prompt point 1 2\n", "scenario t.scn:1: answer: answer prompt takes a TAG and the answer's TEXT"},
    });
}

TEST(Numbers, ParseRealTakesDecimalsOnly)
{
    // ParseReal accepts decimals with an optional minus and exponent. It refuses a plus sign, a
    // suffix, hexadecimal, nan, inf, and 1e999, which is out of range.
    EXPECT_EQ(ParseReal("12"), 12.0);
    EXPECT_EQ(ParseReal("-0.5"), -0.5);
    EXPECT_EQ(ParseReal("1e-7"), 1e-7);
    EXPECT_FALSE(ParseReal(""));
    EXPECT_FALSE(ParseReal("+1"));
    EXPECT_FALSE(ParseReal("1.5mm"));
    EXPECT_FALSE(ParseReal("0x10"));
    EXPECT_FALSE(ParseReal("nan"));
    EXPECT_FALSE(ParseReal("inf"));
    EXPECT_FALSE(ParseReal("1e999"));
}

TEST(Numbers, ParsePlaneTypeTakesNumbersAndNames)
{
    // A number from 0 to 3 or a lowercase name: gview 0, tplane 1, cplane 2, wcs 3. Upper case is
    // refused.
    EXPECT_EQ(ParsePlaneType("0"), 0);
    EXPECT_EQ(ParsePlaneType("gview"), 0);
    EXPECT_EQ(ParsePlaneType("tplane"), 1);
    EXPECT_EQ(ParsePlaneType("cplane"), 2);
    EXPECT_EQ(ParsePlaneType("3"), 3);
    EXPECT_EQ(ParsePlaneType("wcs"), 3);
    EXPECT_FALSE(ParsePlaneType("4"));
    EXPECT_FALSE(ParsePlaneType("-1"));
    EXPECT_FALSE(ParsePlaneType("WCS"));
}

TEST(CommandNames, ListsThePartCommands)
{
    // Only checks that each part command name is present, not the order or the full count.
    auto names = CommandNames();
    for (const char* name :
         {"part-new", "part-load", "part-save", "level-show", "plane", "machine-group", "undo", "check-entities",
          "check-entity", "check-bits", "check-level-visible", "check-undo-depth", "check-part-name"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// The table that the parser checks lines against and simhost.exe gives its
// handlers by name: one entry a name, each usage naming its command.
TEST(CommandSyntax, NameEachCommandOnceWithItsUsage)
{
    // insert().second is false for a name already seen, which flags a listing that appears twice.
    std::set<std::string> seen;
    for (const CommandSyntax& syntax : CommandSyntaxes()) {
        EXPECT_TRUE(seen.insert(syntax.name).second) << syntax.name << " is listed twice";
        // rfind(..., 0) == 0 is a starts-with test. The usage must begin with the name, followed
        // by a space whenever the command takes any arguments.
        EXPECT_EQ(std::string(syntax.usage).rfind(std::string(syntax.name) + (syntax.maxArgs ? " " : ""), 0), 0u)
            << syntax.usage;
        EXPECT_LE(syntax.minArgs, syntax.maxArgs) << syntax.name;
        // Comparing addresses proves that FindCommandSyntax returns the table entry itself.
        EXPECT_EQ(FindCommandSyntax(syntax.name), &syntax);
    }
    // The count of distinct names matching CommandNames().size() ties the name list to the table
    // one to one.
    EXPECT_EQ(seen.size(), CommandNames().size());
    // An unknown name gives nullptr rather than throwing.
    EXPECT_EQ(FindCommandSyntax("klick"), nullptr);
}

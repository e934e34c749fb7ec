// smk check: the findings about fixture records and library folders.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/tools/smk/SmkTestSupport.h"
#include "tools/smk/Commands.h"
#include "tools/smk/FileAccess.h"
#include "tools/smk/LibraryCheck.h"

using namespace smktest;
namespace fs = std::filesystem;

namespace {

const Bytes kPng = Hex("89 50 4E 47 0D 0A 1A 0A"); // enough for the check, which only looks for the file

// Writes the stored bytes under a name given as UTF-16 units, so the same test names work on the
// Windows and Linux builds.
void AddFixture(const ScratchFolder& folder, std::u16string_view fileName, const StoredFixture& stored)
{
    WriteBytes(folder / PathOf(fileName), WriteStoredFixture(stored));
}

// Builds a file's name the way CheckLibraryFolder puts it before its findings, using the same
// DisplayPath, so expected lines match on either build.
std::string Shown(const ScratchFolder& folder, std::u16string_view fileName)
{
    return DisplayPath(folder / PathOf(fileName));
}

} // namespace

// Each case starts from a fresh SampleVice, applies one change and expects exactly the listed
// findings in that order. An empty list means the change must pass unreported, which pins the
// edges as well as the faults.
TEST(CheckFixtureRecord, FindsWhatThePluginsRelyOnNotHaving)
{
    struct Case {
        const char* what;
        std::function<void(StoredFixture&)> change;
        std::vector<std::string> findings;
    };
    // Findings show a name in its JSON form, so a backslash appears doubled and a tab as \t.
    // "C:\\parts" holds both ":" and a backslash yet yields one finding, for ":", the first
    // refused character in the name.
    const Case cases[] = {
        {"a clean fixture", [](StoredFixture&) {}, {}},
        {"equal range bounds and the placement codes 0 and 9",
         [](StoredFixture& s) {
             // Bounds are inclusive: rangeMin equal to rangeMax, and the placement codes 0 and 9,
             // give no finding.
             s.fixture.rangeMin = s.fixture.rangeMax;
             s.components[0].placement = 0;
             s.components[1].placement = 9;
         },
         {}},
        {"names that are fine on Windows",
         [](StoredFixture& s) {
             // Spaces, dots, brackets, punctuation, a non-ASCII letter and a surrogate pair are
             // all accepted in a name.
             s.fixture.name = Units(u"Vice 6.5 (old) #2 \u00E4 \xD83D\xDE00 [a] {b} ~!@$%^&'");
             s.fixture.partName = Units(u"part.name");
         },
         {}},
        {"an empty name",
         [](StoredFixture& s) { s.fixture.name = CString(); },
         {"name \"\" cannot be a file name on Windows: it is empty"}},
        {"an empty part name",
         [](StoredFixture& s) { s.fixture.partName = CString(); },
         {"partName \"\" cannot be a file name on Windows: it is empty"}},
        {"a slash",
         [](StoredFixture& s) { s.fixture.name = Units(u"Clamp 1/2"); },
         {"name \"Clamp 1/2\" cannot be a file name on Windows: it holds \"/\""}},
        {"a backslash and a colon in the part name",
         [](StoredFixture& s) { s.fixture.partName = Units(u"C:\\parts"); },
         {"partName \"C:\\\\parts\" cannot be a file name on Windows: it holds \":\""}},
        {"a tab",
         [](StoredFixture& s) { s.fixture.name = Units(u"a\tb"); },
         {"name \"a\\tb\" cannot be a file name on Windows: it holds the control character U+0009"}},
        {"U+001F",
         [](StoredFixture& s) { s.fixture.partName = Units(u"a\x1F"); },
         {"partName \"a\\u001F\" cannot be a file name on Windows: it holds the control character U+001F"}},
        {"device names, in any case and with an extension",
         [](StoredFixture& s) {
             // Device names match without regard to case and also with an extension, so "aux" and
             // "COM1.kpart" are each reported.
             s.fixture.name = Units(u"aux");
             s.fixture.partName = Units(u"COM1.kpart");
         },
         {"name \"aux\" cannot be a file name on Windows: it is a device name",
          "partName \"COM1.kpart\" cannot be a file name on Windows: it is a device name"}},
        {"names that only look like device names",
         [](StoredFixture& s) {
             // A device name must be the whole stem, so neither "CONSOLE" nor "COM10" is reported.
             s.fixture.name = Units(u"CONSOLE");
             s.fixture.partName = Units(u"COM10");
         },
         {}},
        {"values that are not finite numbers",
         [](StoredFixture& s) {
             // Non-finite values are reported in field order, fixture fields before components,
             // with the component named. NaN and the infinities print as the strings that
             // FixtureFromJson accepts for them.
             s.fixture.zOffset = std::numeric_limits<double>::quiet_NaN();
             s.fixture.rangeMax = std::numeric_limits<double>::infinity();
             s.components[1].y = -std::numeric_limits<double>::infinity();
             s.components[2].z = std::numeric_limits<double>::quiet_NaN();
         },
         {"zOffset \"NaN\" is not a finite number", "rangeMax \"Infinity\" is not a finite number",
          "component \"Fixed jaw\" y \"-Infinity\" is not a finite number",
          "component \"Moving jaw\" z \"NaN\" is not a finite number"}},
        {"a negative infinite rangeMin",
         [](StoredFixture& s) { s.fixture.rangeMin = -std::numeric_limits<double>::infinity(); },
         {"rangeMin \"-Infinity\" is not a finite number"}},
        {"rangeMin above rangeMax",
         [](StoredFixture& s) {
             // -0.0 keeps its sign in the message, and whole numbers show one decimal, as 150.0
             // does in the folder test.
             s.fixture.rangeMin = 150.5;
             s.fixture.rangeMax = -0.0;
         },
         {"rangeMin 150.5 is above rangeMax -0.0"}},
        {"a name used three times",
         [](StoredFixture& s) {
             // A copy of Base plus the renamed Fixed jaw make three components named Base, and the
             // count comes in one finding rather than one per repeat.
             s.components.push_back(s.components[0]);
             s.components[1].name = s.components[0].name;
         },
         {"3 components are named \"Base\""}},
        {"two names used twice each",
         [](StoredFixture& s) {
             // Appending copies of Fixed jaw and Base gives two of each, and each name gets its
             // own finding; BASE beside Base, in the next case, is no duplicate because names
             // compare with case.
             s.components.push_back(s.components[1]);
             s.components.push_back(s.components[0]);
         },
         {"2 components are named \"Base\"", "2 components are named \"Fixed jaw\""}},
        {"names that differ in case only are different",
         [](StoredFixture& s) { s.components[1].name = Units(u"BASE"); },
         {}},
        {"levels repeated in one component",
         [](StoredFixture& s) { s.components[2].levels = {13, 14, 13, 15, 14, 13}; },
         {"component \"Moving jaw\" lists level 13 more than once",
          "component \"Moving jaw\" lists level 14 more than once"}},
        {"the same level in two components is fine",
         [](StoredFixture& s) { s.components[1].levels = s.components[0].levels; },
         {}},
        {"placement codes outside 0 to 9",
         [](StoredFixture& s) {
             // -1 and 10 are the first values outside the accepted 0 to 9, and each is reported
             // with the code itself.
             s.components[0].placement = -1;
             s.components[2].placement = 10;
         },
         {"component \"Base\" has the placement code -1, outside 0 to 9",
          "component \"Moving jaw\" has the placement code 10, outside 0 to 9"}},
    };
    // SampleVice is rebuilt for each case, so no change leaks into the next case, and c.what
    // labels a failing case. In the levels case, 13 listed three times and 14 listed twice each
    // give one finding. A level shared by two components gives none, so repeats count only within
    // a component.
    for (const Case& c : cases) {
        StoredFixture stored = SampleVice();
        c.change(stored);
        EXPECT_EQ(CheckFixtureRecord(stored), c.findings) << c.what;
    }
}

TEST(CheckFixtureRecord, EveryCharacterThatWindowsRefusesInFileNames)
{
    struct Refused {
        char16_t unit;
        const char* finding;
    };
    // Each refused character follows "a" in name and must give exactly one finding; both the name
    // and the character are quoted in JSON form, hence the escaped backslash and quote.
    const Refused refused[] = {
        {u'\\', R"(name "a\\" cannot be a file name on Windows: it holds "\\")"},
        {u'/', R"(name "a/" cannot be a file name on Windows: it holds "/")"},
        {u':', R"(name "a:" cannot be a file name on Windows: it holds ":")"},
        {u'*', R"(name "a*" cannot be a file name on Windows: it holds "*")"},
        {u'?', R"(name "a?" cannot be a file name on Windows: it holds "?")"},
        {u'"', R"(name "a\"" cannot be a file name on Windows: it holds "\"")"},
        {u'<', R"(name "a<" cannot be a file name on Windows: it holds "<")"},
        {u'>', R"(name "a>" cannot be a file name on Windows: it holds ">")"},
        {u'|', R"(name "a|" cannot be a file name on Windows: it holds "|")"},
    };
    for (const Refused& r : refused) {
        StoredFixture stored = SampleVice();
        stored.fixture.name = Units(std::u16string(u"a") + r.unit);
        // char(r.unit) names the failing character; every unit here is ASCII, so the narrowing
        // keeps it.
        EXPECT_EQ(CheckFixtureRecord(stored), std::vector<std::string>{r.finding}) << char(r.unit);
    }
    // Every control unit from U+0001 to U+001F, set as the whole part name, must be reported with
    // its four-digit code.
    for (char16_t control = 1; control < 0x20; ++control) {
        StoredFixture stored = SampleVice();
        stored.fixture.partName = Units(std::u16string(1, control));
        const char* digits = "0123456789ABCDEF";
        // The code is built from the unit's two nibbles: 0x1B gives digits[1] and digits[11], so
        // "001B".
        const std::string code = std::string("00") + digits[control >> 4] + digits[control & 0xF];
        // The JSON form of the name: the short escapes where JSON has them.
        std::string token = "\\u" + code;
        if (control == u'\b') token = "\\b";
        if (control == u'\t') token = "\\t";
        if (control == u'\n') token = "\\n";
        if (control == u'\f') token = "\\f";
        if (control == u'\r') token = "\\r";
        EXPECT_EQ(CheckFixtureRecord(stored),
                  std::vector<std::string>{"partName \"" + token +
                                           "\" cannot be a file name on Windows: it holds the control character U+" +
                                           code})
            << int(control);
    }
}

TEST(CheckLibraryFolder, ACleanLibraryHasNoFindings)
{
    // Files without the .smk extension, a backup ending in .smk.bak and a subfolder are outside
    // the check, and a name holding a non-ASCII letter and a surrogate pair still finds its
    // thumbnail.
    ScratchFolder folder;
    AddFixture(folder, u"Vice 150.smk", SampleVice());
    WriteBytes(folder / "Vice 150.png", kPng);
    StoredFixture clamp = SampleVice();
    clamp.fixture.name = Units(u"Clamp \u00E4\xD83D\xDE00");
    AddFixture(folder, u"Clamp \u00E4\xD83D\xDE00.smk", clamp);
    WriteBytes(folder / PathOf(u"Clamp \u00E4\xD83D\xDE00.png"), kPng);
    WriteText(folder / "notes.txt", "not a fixture");
    WriteText(folder / "Vice 150.smk.bak", "not a fixture either");
    fs::create_directory(folder / "old");

    EXPECT_EQ(CheckLibraryFolder(folder.Path()), std::vector<std::string>{});
}

TEST(CheckLibraryFolder, ReportsEachFileInNameOrder)
{
    // The files are written in the order b, a, c yet reported as a, b, c; within one file, its
    // record findings come before the missing thumbnail.
    ScratchFolder folder;
    StoredFixture bad = SampleVice();
    bad.fixture.rangeMin = 1000.0;
    bad.components[0].placement = 12;
    AddFixture(folder, u"b.smk", bad);
    AddFixture(folder, u"a.smk", SampleVice());
    Bytes cut = WriteStoredFixture(SampleVice());
    // Cut to 90 bytes, the record stops the parse with a byte position; c.png exists, so that
    // error is the file's only finding.
    cut.resize(90);
    WriteBytes(folder / "c.smk", cut);
    WriteBytes(folder / "c.png", kPng);

    EXPECT_EQ(
        CheckLibraryFolder(folder.Path()),
        (std::vector<std::string>{
            Shown(folder, u"a.smk") + ": no thumbnail \"a.png\" beside it",
            Shown(folder, u"b.smk") + ": rangeMin 1000.0 is above rangeMax 150.0",
            Shown(folder, u"b.smk") + ": component \"Base\" has the placement code 12, outside 0 to 9",
            Shown(folder, u"b.smk") + ": no thumbnail \"b.png\" beside it",
            Shown(folder, u"c.smk") + ": the data ends inside the value that starts at byte 85 (the file has 90 bytes)",
        }));
}

TEST(CheckLibraryFolder, TheThumbnailIsNamedAfterTheFileNotTheFixture)
{
    // The merge dialog lists a file by its name without ".smk" and shows the
    // ".png" of that name; the name inside the file plays no part.
    ScratchFolder folder;
    StoredFixture renamed = SampleVice();
    renamed.fixture.name = Units(u"Other");
    AddFixture(folder, u"Vice 6.5.smk", renamed);
    WriteBytes(folder / "Other.png", kPng);
    EXPECT_EQ(CheckLibraryFolder(folder.Path()),
              std::vector<std::string>{Shown(folder, u"Vice 6.5.smk") + ": no thumbnail \"Vice 6.5.png\" beside it"});

    // Adding the png of the file's stem clears the finding, even though the record's name is still
    // Other.
    WriteBytes(folder / "Vice 6.5.png", kPng);
    EXPECT_EQ(CheckLibraryFolder(folder.Path()), std::vector<std::string>{});
}

TEST(CheckLibraryFolder, NamesMatchWithoutRegardToCaseAsOnWindows)
{
    ScratchFolder folder;
    StoredFixture bad = SampleVice();
    // Placement 10 proves the file was read as a fixture despite its upper-case extension.
    // clamp.PNG counts as its thumbnail, and the finding keeps the file's own case.
    bad.components[0].placement = 10;
    AddFixture(folder, u"CLAMP.SMK", bad);
    WriteBytes(folder / "clamp.PNG", kPng);
    EXPECT_EQ(CheckLibraryFolder(folder.Path()),
              std::vector<std::string>{Shown(folder, u"CLAMP.SMK") +
                                       ": component \"Base\" has the placement code 10, outside 0 to 9"});
}

TEST(CheckLibraryFolder, FindsFilesThatAreNotFixtures)
{
    ScratchFolder folder;
    // A folder named like a fixture is reported because the merge dialog lists it, and it gets no
    // thumbnail finding even though Old.png is absent.
    fs::create_directory(folder / "Old.smk");
    // An empty file fails at byte 0; its thumbnail exists, so that failure is its only finding.
    WriteBytes(folder / "Empty.smk", {});
    WriteBytes(folder / "Empty.png", kPng);
    // A folder named like the thumbnail does not count as one.
    fs::create_directory(folder / "Folder thumb.png");
    AddFixture(folder, u"Folder thumb.smk", SampleVice());
    // Twelve bytes that end inside a value, which the expected finding places at byte 10.
    Bytes longName = Hex("01 00 00 00 | FF FE FF FF 2C 01 41 00");
    WriteBytes(folder / "Short.smk", longName);
    WriteBytes(folder / "Short.png", kPng);

    // Old.smk falls between Folder thumb and Short, so folders sort among the files by name.
    EXPECT_EQ(CheckLibraryFolder(folder.Path()),
              (std::vector<std::string>{
                  Shown(folder, u"Empty.smk") +
                      ": the data ends inside the value that starts at byte 0 (the file has 0 bytes)",
                  Shown(folder, u"Folder thumb.smk") + ": no thumbnail \"Folder thumb.png\" beside it",
                  Shown(folder, u"Old.smk") + ": is a folder, not a fixture file, yet the merge dialog lists it",
                  Shown(folder, u"Short.smk") +
                      ": the data ends inside the value that starts at byte 10 (the file has 12 bytes)",
              }));
}

TEST(CheckCommand, ExitStatusTellsCleanFromFindingsFromUsage)
{
    // clean holds a fixture with its thumbnail; findings holds one without, so checking findings
    // prints one line.
    ScratchFolder clean;
    AddFixture(clean, u"Vice.smk", SampleVice());
    WriteBytes(clean / "Vice.png", kPng);
    ScratchFolder findings;
    AddFixture(findings, u"Vice.smk", SampleVice());

    struct Case {
        std::vector<fs::path> folders;
        int status;
        std::vector<std::string> out;
        std::vector<std::string> err;
    };
    // Exit 0 when no folder has findings, 1 when any does, and 2 when a named folder is missing or
    // is a file. A usage error prints nothing on out, even for a clean folder named before the bad
    // one. Naming the clean folder twice checks it twice, still with no output.
    const Case cases[] = {
        {{clean.Path()}, kExitSuccess, {}, {}},
        {{clean.Path(), clean.Path()}, kExitSuccess, {}, {}},
        {{findings.Path(), clean.Path()},
         kExitFailure,
         {DisplayPath(findings / "Vice.smk") + ": no thumbnail \"Vice.png\" beside it"},
         {}},
        {{clean.Path(), clean / "missing"},
         kExitUsage,
         {},
         {"smk: " + DisplayPath(clean / "missing") + ": no such folder"}},
        {{clean / "Vice.smk", findings.Path()},
         kExitUsage,
         {},
         {"smk: " + DisplayPath(clean / "Vice.smk") + ": is not a folder"}},
    };
    // Fresh streams for each case, so each case's output is compared alone.
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(CheckCommand(c.folders, out, err), c.status);
        EXPECT_EQ(Lines(out.str()), c.out);
        EXPECT_EQ(Lines(err.str()), c.err);
    }
}

#ifndef _WIN32
TEST(CheckLibraryFolder, ALinkToNothingIsNotAFixtureFile)
{
    ScratchFolder folder;
    // The link points at a file that is never made; it gets a finding of its own rather than
    // failing the whole check.
    fs::create_symlink(folder / "nowhere.smk", folder / "Link.smk");
    WriteBytes(folder / "Link.png", kPng);
    EXPECT_EQ(CheckLibraryFolder(folder.Path()),
              std::vector<std::string>{Shown(folder, u"Link.smk") + ": is not a regular file"});
}

TEST(CheckLibraryFolder, ReadsNoFifoAndNoHugeFile)
{
    ScratchFolder folder;
    // A read on a FIFO would wait for a writer, so the check must turn it away by its type.
    ASSERT_EQ(mkfifo((folder / "Pipe.smk").c_str(), 0600), 0);
    WriteBytes(folder / "Pipe.png", kPng);
    // resize_file makes the file one byte over the limit without writing its bytes, so only the
    // size test can stop it; the 64 in the message is kMaxFixtureFileBytes shifted right by 20.
    WriteBytes(folder / "Huge.smk", {});
    fs::resize_file(folder / "Huge.smk", kMaxFixtureFileBytes + 1); // sparse
    WriteBytes(folder / "Huge.png", kPng);
    EXPECT_EQ(
        CheckLibraryFolder(folder.Path()),
        (std::vector<std::string>{Shown(folder, u"Huge.smk") + ": is larger than 64 MiB, more than the tool reads",
                                  Shown(folder, u"Pipe.smk") + ": is not a regular file"}));
}

TEST(CheckLibraryFolder, FileNamesAreShownOnOneLineWithBadBytesEscaped)
{
    struct Case {
        std::string name; // without ".smk"
        std::string shown;
    };
    // 0xFF is never valid UTF-8, and 0xC3 alone is a cut two-byte sequence, so both are escaped as
    // \xHH. 0xC3 0xA9 is a whole sequence and passes unchanged. ESC has no short form, so it shows
    // as \x1B.
    const Case cases[] = {
        {"Bad \xFF name", "Bad \\xFF name"},
        {"Line\nbreak", "Line\\nbreak"},
        {"Tab\tand\rreturn\x1B", "Tab\\tand\\rreturn\\x1B"},
        {"Cut \xC3", "Cut \\xC3"},
        {"Fine \xC3\xA9", "Fine \xC3\xA9"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, so the odd names do not mix.
        ScratchFolder library;
        WriteBytes(library / fs::path(c.name + ".smk"), WriteStoredFixture(SampleVice()));
        // The folder part is escaped the same way and joined to the name with "/", and the
        // thumbnail named in the message is escaped too.
        const std::string prefix = DisplayPath(library.Path()) + "/" + c.shown;
        EXPECT_EQ(CheckLibraryFolder(library.Path()),
                  std::vector<std::string>{prefix + ".smk: no thumbnail \"" + c.shown + ".png\" beside it"});
    }
}
#endif

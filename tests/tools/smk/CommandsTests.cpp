// smk dump and pack as commands: files in and out, errors as one line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/tools/smk/SmkTestSupport.h"
#include "tools/smk/Commands.h"
#include "tools/smk/FileAccess.h"
#include "tools/smk/FixtureJson.h"

using namespace smktest;
namespace fs = std::filesystem;

namespace {

// The exit status and the captured output and error text of one command run. Pack leaves out
// empty.
struct Result {
    int status;
    std::string out;
    std::string err;
};

Result Dump(const fs::path& file)
{
    std::ostringstream out;
    std::ostringstream err;
    // DumpCommand writes its JSON to out and its messages to err. Both streams are captured into
    // strings for exact comparison.
    int status = DumpCommand(file, out, err);
    return {status, out.str(), err.str()};
}

Result Pack(const fs::path& json, const fs::path& fixtureFile)
{
    std::ostringstream err;
    // PackCommand takes no output stream, because its result is the file it writes.
    int status = PackCommand(json, fixtureFile, err);
    return {status, "", err.str()};
}

} // namespace

TEST(DumpCommand, PrintsTheJsonOfAFileWithAnyName)
{
    ScratchFolder folder;
    const fs::path file = folder / PathOf(u"Schraubstock \u00E4 \u4E07 \xD83D\xDE00.smk");
    // A name with non-ASCII and four-byte characters must still be read. The output must equal the
    // JSON of the same bytes read directly.
    WriteBytes(file, kFixtureAB);
    Result result = Dump(file);
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.out, FixtureToJson(ReadStoredFixture(kFixtureAB)));
    EXPECT_EQ(result.err, "");
}

#ifndef _WIN32
// Linux file names are bytes: a name that is not UTF-8 is read and written
// like any other.
TEST(DumpCommand, ReadsAndPacksFilesWhoseNamesAreNotUtf8)
{
    ScratchFolder folder;
    // The name's bytes are not valid UTF-8, yet the file must open by its path.
    const fs::path file = folder / fs::path(std::string("Vice \xFF\xFE old.smk"));
    WriteBytes(file, kFixtureAB);
    Result dumped = Dump(file);
    ASSERT_EQ(dumped.status, kExitSuccess) << dumped.err;
    EXPECT_EQ(dumped.out, FixtureToJson(ReadStoredFixture(kFixtureAB)));

    const fs::path json = folder / "fixture.json";
    // Packing the dumped JSON into a second non-UTF-8 name and dumping that file again must give
    // back the same text.
    std::ofstream(json) << dumped.out;
    const fs::path packed = folder / fs::path(std::string("Packed \x80.smk"));
    Result result = Pack(json, packed);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_TRUE(fs::is_regular_file(packed));
    EXPECT_EQ(Dump(packed).out, dumped.out);
}
#endif

TEST(DumpAndPack, RefuseWhatIsNotARegularFileOrTooLargeBeforeReadingIt)
{
    ScratchFolder folder;
    fs::create_directory(folder / "Folder.smk");
    // Sparse: larger than the tool reads, yet they take no room on the disk.
    WriteBytes(folder / "Huge.smk", {});
    // One byte past each limit is enough to trigger the refusal, and the test checks the size
    // before reading.
    fs::resize_file(folder / "Huge.smk", kMaxFixtureFileBytes + 1);
    WriteBytes(folder / "Huge.json", {});
    fs::resize_file(folder / "Huge.json", kMaxJsonFileBytes + 1);

    struct Case {
        fs::path file;
        bool dump;
        bool pack;
        std::string message;
    };
    // The dump and pack flags choose which commands run each case. The .smk limit applies to
    // dump's input and the .json limit to pack's input.
    std::vector<Case> cases = {
        {folder / "Folder.smk", true, true, "cannot read the file: it is a folder, not a file"},
        {folder / "Huge.smk", true, false, "is larger than 64 MiB, more than the tool reads"},
        {folder / "Huge.json", false, true, "is larger than 256 MiB, more than the tool reads"},
    };
#ifndef _WIN32
    // A FIFO would block on opening and /dev/zero never ends.
    ASSERT_EQ(mkfifo((folder / "Pipe.smk").c_str(), 0600), 0);
    cases.push_back({folder / "Pipe.smk", true, true, "is not a regular file"});
    cases.push_back({"/dev/zero", true, true, "is not a regular file"});
#else
    // A device name opens the device, in any folder.
    for (const char* device : {"NUL", "con", "COM1.smk", "aux.json"})
        cases.push_back({folder / device, true, true, "is not a regular file: Windows takes its name for a device"});
#endif
    for (const Case& c : cases) {
        // Every error is one line: "smk: ", the displayed path, ": ", the message and a newline.
        const std::string expected = "smk: " + DisplayPath(c.file) + ": " + c.message + "\n";
        if (c.dump) {
            Result result = Dump(c.file);
            EXPECT_EQ(result.status, kExitFailure);
            EXPECT_EQ(result.err, expected);
        }
        if (c.pack) {
            Result result = Pack(c.file, folder / "out.smk");
            EXPECT_EQ(result.status, kExitFailure);
            EXPECT_EQ(result.err, expected);
        }
    }
    // No failing pack may leave an output file behind.
    EXPECT_FALSE(fs::exists(folder / "out.smk"));
}

TEST(DumpCommand, ReportsBadInputInOneLineNamingTheFile)
{
    ScratchFolder folder;
    Bytes cut = FixtureABWith(kComponentC);
    // Dropping the last three bytes cuts the final value short. The message names the byte where
    // that value starts and the shortened length of 92.
    cut.resize(cut.size() - 3);
    WriteBytes(folder / "Vice.smk", cut);
    fs::create_directory(folder / "Folder.smk");

    struct Case {
        fs::path file;
        std::string message;
    };
    const Case cases[] = {
        {folder / "Vice.smk", "the data ends inside the value that starts at byte 87 (the file has 92 bytes)"},
        {folder / "Folder.smk", "cannot read the file: it is a folder, not a file"},
        {folder / "Missing.smk", "cannot read the file: it does not exist"},
    };
    for (const Case& c : cases) {
        Result result = Dump(c.file);
        EXPECT_EQ(result.status, kExitFailure);
        EXPECT_EQ(result.out, "");
        // Exactly one line of error text is required, with no extra detail lines.
        std::vector<std::string> lines = Lines(result.err);
        ASSERT_EQ(lines.size(), 1u) << result.err;
        const std::string expected = "smk: " + DisplayPath(c.file) + ": " + c.message;
        EXPECT_EQ(lines[0], expected);
    }
}

TEST(PackCommand, WritesTheFixtureFileAndReplacesAnOldOne)
{
    ScratchFolder folder;
    WriteText(folder / "vice.json", FixtureToJson(SampleVice()));
    // The old file is longer than the new output, so comparing all bytes shows it was replaced and
    // has no leftover tail.
    WriteText(folder / "Vice.smk",
              "an older file, longer than the new one will be ............................."
              "...................................................................");
    Result result = Pack(folder / "vice.json", folder / "Vice.smk");
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadBytes(folder / "Vice.smk"), WriteStoredFixture(SampleVice()));
    // Only the two files are left, so no temporary file remains next to the target.
    EXPECT_EQ(folder.Names(), (std::vector<fs::path>{"Vice.smk", "vice.json"}));

    const fs::path wide = folder / PathOf(u"Backe \u00E4 \xD83D\xDE00.smk");
    EXPECT_EQ(Pack(folder / "vice.json", wide).status, kExitSuccess);
    EXPECT_EQ(ReadBytes(wide), WriteStoredFixture(SampleVice()));
}

TEST(PackCommand, BadJsonLeavesNothingWritten)
{
    ScratchFolder folder;
    WriteText(folder / "bad.json", "{\"name\": \"Vice\", \"partName\": 7}");
    WriteText(folder / "old.smk", "keep me");

    // Whether the target is new or already exists, a bad JSON file creates nothing.
    for (const char* target : {"new.smk", "old.smk"}) {
        Result result = Pack(folder / "bad.json", folder / target);
        EXPECT_EQ(result.status, kExitFailure);
        EXPECT_EQ(result.err, "smk: " + DisplayPath(folder / "bad.json") + ": missing key \"reserved\"\n");
    }
    EXPECT_EQ(folder.Names(), (std::vector<fs::path>{"bad.json", "old.smk"}));
    // old.smk still holds exactly the text written to it earlier.
    EXPECT_EQ(ReadBytes(folder / "old.smk"), Hex("6B 65 65 70 20 6D 65"));

    Result missing = Pack(folder / "missing.json", folder / "new.smk");
    EXPECT_EQ(missing.status, kExitFailure);
    // Only the prefix is compared, because the reason after it depends on the system.
    EXPECT_EQ(missing.err.rfind("smk: " + DisplayPath(folder / "missing.json") + ": cannot read the file: ", 0), 0u);
    EXPECT_EQ(folder.Names(), (std::vector<fs::path>{"bad.json", "old.smk"}));
}

TEST(PackCommand, AnOutputThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    ScratchFolder folder;
    WriteText(folder / "vice.json", FixtureToJson(SampleVice()));
    fs::create_directory(folder / "Taken.smk");
    WriteText(folder / "Taken.smk" / "inside", "x");

    // One target's parent folder does not exist, and the other target is a folder that holds a
    // file.
    const fs::path targets[] = {folder / "no such folder" / "Vice.smk", folder / "Taken.smk"};
    for (const fs::path& target : targets) {
        Result result = Pack(folder / "vice.json", target);
        EXPECT_EQ(result.status, kExitFailure);
        std::vector<std::string> lines = Lines(result.err);
        ASSERT_EQ(lines.size(), 1u) << result.err;
        EXPECT_EQ(lines[0].rfind("smk: " + DisplayPath(target) + ": cannot write the file: ", 0), 0u) << lines[0];
    }
    // A failed write leaves no stray file, and the folder at the target path stays in place.
    EXPECT_EQ(folder.Names(), (std::vector<fs::path>{"Taken.smk", "vice.json"}));
    EXPECT_TRUE(fs::is_directory(folder / "Taken.smk"));
}

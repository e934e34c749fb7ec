// Reading and writing whole fixture files by path: ReadFixtureFile,
// WriteFixtureFile and the safe write under them, on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "framework/CFile.h"
#include "framework/TextEncoding.h"
#include "library/FixtureFileAccess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestPrinting.h"

namespace fs = std::filesystem;

namespace {

// 247 bytes: the fixture entry ends at 81, the components at 129, 183 and 247.
Fixture SampleVice()
{
    Fixture fixture;
    fixture.name = CString(WIDE("Vice 150"));
    fixture.partName = CString(WIDE("vice-150"));
    fixture.reserved = 77;
    fixture.zOffset = -12.5;
    fixture.zOffsetLocked = true;
    fixture.rangeMax = 150.0;
    // Three components with distinct levels, coordinates and placements, so a misread field in any
    // one shows up in the equality checks; rangeMin stays 0.
    fixture.AddComponent(MakeComponent(WIDE("Base"), {10, 11}, 0.0, 0.0, 5));
    fixture.AddComponent(MakeComponent(WIDE("Fixed jaw"), {12}, -75.25, 20.0, 4));
    fixture.AddComponent(MakeComponent(WIDE("Moving jaw"), {13, 14, 15}, 75.25, -20.0, 6));
    return fixture;
}

// Converts a filesystem path to the CString the library takes: the native wide string on Windows,
// UTF-8 decoded elsewhere, so non-ASCII paths keep their characters.
CString PathText(const fs::path& path)
{
#ifdef _WIN32
    return CString(path.wstring());
#else
    return FromUtf8(path.string());
#endif
}

// ASSERT inside a void helper ends only this helper on a failed write; the calling test carries on
// and fails at its own later checks.
void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path.string();
}

// An unopenable file gives an empty vector rather than an error.
Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// count must be at most the size; the longest cut used below, 246, is under the 247 bytes of the
// full file.
Bytes Prefix(const Bytes& bytes, std::size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(count));
}

} // namespace

TEST(ReadFixtureFile, ReadsAWholeFileIntoANewRecord)
{
    ScratchFolder folder;
    Bytes versionSeven = StoreFixture(SampleVice());
    // The reader reports this first byte as formatVersion, so the case shows a version other than
    // 1 still reads into the same record.
    versionSeven[0] = 7;
    struct Case {
        const char* name;
        Bytes bytes;
        std::int32_t version;
    };
    const Case cases[] = {
        {"Vice.smk", StoreFixture(SampleVice()), 1},
        {"Seven.smk", versionSeven, 7},
        {"Trailing.smk", StoreFixture(SampleVice()) + Hex("DE AD BE EF"), 1},
    };
    for (const Case& c : cases) {
        WriteBytes(folder / c.name, c.bytes);
        FixtureReadResult read = ReadFixtureFile(PathText(folder / c.name));
        ASSERT_TRUE(read) << c.name << ": " << ToUtf8(read.Message());
        EXPECT_EQ(read.error, FixtureReadResult::Error::none);
        ASSERT_TRUE(read.fixture.has_value());
        EXPECT_EQ(*read.fixture, SampleVice()) << c.name;
        // A successful read fills fixture only, leaves partlyRead empty and gives an empty
        // Message.
        EXPECT_FALSE(read.partlyRead.has_value());
        EXPECT_EQ(read.formatVersion, c.version) << c.name;
        EXPECT_EQ(read.Message(), CString());
    }
}

TEST(ReadFixtureFile, ACutFileIsDamagedWithTheByteWhereItsDataEnds)
{
    ScratchFolder folder;
    const Fixture vice = SampleVice();
    const Bytes full = StoreFixture(vice);
    ASSERT_EQ(full.size(), 247u);
    struct Case {
        std::size_t cut;
        std::uint64_t dataEnd;  // where the value cut off begins
        std::size_t components; // whole components kept in the partly read record
        bool nameRead;
    };
    // dataEnd is where the value that was cut off begins, not the cut itself: a cut at 100, inside
    // the first component's x, reports 97, while a cut at 129, exactly after the first component,
    // reports 129 and keeps that component whole.
    const Case cases[] = {
        {0, 0, 0, false},    // empty file: the version is missing
        {3, 0, 0, false},    // inside the version
        {10, 8, 0, false},   // inside the name's characters
        {78, 73, 0, true},   // inside the component count
        {100, 97, 0, true},  // inside the first component's x
        {129, 129, 1, true}, // right after the first component
        {246, 235, 2, true}, // inside the last component's levels
    };
    for (const Case& c : cases) {
        const fs::path file = folder / ("cut-" + std::to_string(c.cut) + ".smk");
        WriteBytes(file, Prefix(full, c.cut));
        FixtureReadResult read = ReadFixtureFile(PathText(file));

        EXPECT_FALSE(read) << c.cut;
        EXPECT_EQ(read.error, FixtureReadResult::Error::damaged) << c.cut;
        EXPECT_FALSE(read.fixture.has_value()) << c.cut;
        EXPECT_EQ(read.dataEnd, c.dataEnd) << c.cut;
        EXPECT_EQ(read.fileSize, c.cut);
        EXPECT_EQ(read.Message(),
                  CString(WIDE("The fixture file ")) + PathText(file) +
                      WIDE(" is damaged or incomplete: its data ends at byte ") + FromUtf8(std::to_string(c.dataEnd)) +
                      WIDE("."));

        // Even on damage a partly read record is returned: components read in full before the cut
        // are kept, and a cut before the name leaves it equal to a newly constructed Fixture.
        ASSERT_TRUE(read.partlyRead.has_value()) << c.cut;
        const Fixture& partial = *read.partlyRead;
        ASSERT_EQ(partial.Components().size(), c.components) << c.cut;
        for (std::size_t i = 0; i < c.components; ++i) EXPECT_EQ(partial.Components()[i], vice.Components()[i]);
        EXPECT_EQ(partial.name, c.nameRead ? vice.name : CString()) << c.cut;
        if (!c.nameRead) {
            EXPECT_EQ(partial, Fixture()) << "a new record, untouched: cut at " << c.cut;
        }
    }
}

TEST(ReadFixtureFile, AFileThatCannotBeOpenedGivesNoRecordAtAll)
{
    ScratchFolder folder;
    fs::create_directory(folder / "Folder.smk");
    WriteBytes(folder / "Busy.smk", StoreFixture(SampleVice()));
    // A reader holding the file with exclusive sharing, as the plug-ins read.
    CFile holder;
    // The holder stays open for the whole loop, so Busy.smk is still in use after whatever waiting
    // the reader does, as the next test shows, and must end as cannotOpen.
    ASSERT_TRUE(holder.Open(PathText(folder / "Busy.smk"), CFile::modeRead | CFile::shareExclusive));

    struct Case {
        const char* name;
        bool isFolder;
        const char* reason;
    };
    const Case cases[] = {
        {"Missing.smk", false, "it does not exist"},
        {"Folder.smk", true, "it is a folder, not a file"},
        {"Busy.smk", false, "another program is using it"},
    };
    for (const Case& c : cases) {
        const CString path = PathText(folder / c.name);
        FixtureReadResult read = ReadFixtureFile(path);
        EXPECT_FALSE(read) << c.name;
        EXPECT_EQ(read.error, FixtureReadResult::Error::cannotOpen) << c.name;
        EXPECT_FALSE(read.fixture.has_value()) << c.name;
        // Unlike damaged, cannotOpen gives neither fixture nor partlyRead; isFolder marks the
        // folder case, whose message names it.
        EXPECT_FALSE(read.partlyRead.has_value()) << c.name;
        EXPECT_EQ(read.isFolder, c.isFolder) << c.name;
        EXPECT_EQ(read.Message(),
                  CString(WIDE("The fixture file ")) + path + WIDE(" cannot be read: ") + FromUtf8(c.reason) +
                      WIDE("."));
    }
}

TEST(ReadFixtureFile, AFileHeldForAMomentIsReadOnceItIsFree)
{
    ScratchFolder folder;
    WriteBytes(folder / "Vice.smk", StoreFixture(SampleVice()));
    const CString path = PathText(folder / "Vice.smk");
    // Another reader holds it for 20 ms, as a virus scanner might.
    auto holder = std::make_unique<CFile>();
    ASSERT_TRUE(holder->Open(path, CFile::modeRead | CFile::shareExclusive));
    // The thread frees the file after 20 ms while ReadFixtureFile runs here; the read succeeding
    // shows it keeps trying for at least that long instead of failing at the first refused open.
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        holder.reset();
    });
    FixtureReadResult read = ReadFixtureFile(path);
    // Joined before the asserts, so a failing ASSERT cannot return while the thread still touches
    // holder.
    release.join();
    ASSERT_TRUE(read) << ToUtf8(read.Message());
    EXPECT_EQ(read.fixture->name, SampleVice().name);
}

TEST(WriteFixtureFile, WritesAFileThatReadsBackAsTheRecord)
{
    ScratchFolder folder;
    const CString path = PathText(folder / "Vice.smk");
    FileWriteResult written = WriteFixtureFile(path, SampleVice());
    ASSERT_TRUE(written) << ToUtf8(written.Message());
    // The file must equal StoreFixture's bytes, so WriteFixtureFile adds nothing of its own around
    // the data.
    EXPECT_EQ(ReadBytes(folder / "Vice.smk"), StoreFixture(SampleVice()));

    FixtureReadResult read = ReadFixtureFile(path);
    ASSERT_TRUE(read.fixture.has_value());
    EXPECT_EQ(*read.fixture, SampleVice());
    EXPECT_EQ(read.formatVersion, 1);
    // Only Vice.smk remains, so no temporary file is left behind after a successful write.
    EXPECT_EQ(folder.Names(), std::vector<fs::path>{"Vice.smk"});
}

TEST(WriteFixtureFile, ReplacesAnExistingFileWhole)
{
    ScratchFolder folder;
    // The old file's 4000 bytes are longer than the new data, so a write that only overwrote in
    // place would leave old bytes at the end; the exact comparison rules that out.
    WriteBytes(folder / "Vice.smk", Repeat('x', 4000));
    Fixture small;
    small.name = CString(WIDE("A"));
    small.partName = CString(WIDE("B"));

    ASSERT_TRUE(WriteFixtureFile(PathText(folder / "Vice.smk"), small));
    EXPECT_EQ(ReadBytes(folder / "Vice.smk"), kExampleFixtureAB) << "no trace of the longer old file";
    EXPECT_EQ(folder.Names(), std::vector<fs::path>{"Vice.smk"});
}

TEST(WriteFixtureFile, AFailureLeavesTheOldFileAndNoTemporaryFile)
{
    ScratchFolder folder;
    const Bytes old = Hex("6F 6C 64");
    WriteBytes(folder / "Busy.smk", old);
    fs::create_directory(folder / "Folder.smk");
    CFile holder;
    ASSERT_TRUE(holder.Open(PathText(folder / "Busy.smk"), CFile::modeRead | CFile::shareExclusive));

    struct Case {
        fs::path target;
        FileWriteResult::Failure failure;
        const char* reason;
    };
    // Each target fails at a different step, shown by failure: a folder as target is refused, a
    // missing parent folder stops creation of the temporary file, and the held Busy.smk stops only
    // the final replace.
    const Case cases[] = {
        {folder / "Folder.smk", FileWriteResult::Failure::targetIsFolder, "it is a folder, not a file"},
        {folder / "no such folder" / "Vice.smk", FileWriteResult::Failure::createTemporary,
         "its folder does not exist"},
        {folder / "Busy.smk", FileWriteResult::Failure::replace, "another program is using it"},
    };
    for (const Case& c : cases) {
        const CString path = PathText(c.target);
        FileWriteResult written = WriteFixtureFile(path, SampleVice());
        EXPECT_FALSE(written) << c.target;
        EXPECT_EQ(written.failure, c.failure) << c.target;
        EXPECT_EQ(written.Message(),
                  CString(WIDE("The fixture file ")) + path + WIDE(" could not be written: ") + FromUtf8(c.reason) +
                      WIDE("."));
    }
    // Closed before reading Busy.smk back, since the exclusive share would block that read as
    // well.
    holder.Close();
    EXPECT_EQ(ReadBytes(folder / "Busy.smk"), old);
    EXPECT_TRUE(fs::is_directory(folder / "Folder.smk"));
    // Just the two original entries remain, so each failure removed any temporary file it had
    // created.
    EXPECT_EQ(folder.Names(), (std::vector<fs::path>{"Busy.smk", "Folder.smk"}));
}

#ifndef _WIN32
TEST(WriteFileSafely, AFolderThatCannotBeWrittenToKeepsTheOldFile)
{
    // The superuser ignores folder permissions, so the write would succeed; the test is skipped
    // instead.
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    ScratchFolder folder;
    WriteBytes(folder / "Vice.smk", Hex("6F 6C 64"));
    // Read and execute only: the folder stays listable but no new file can be created in it, which
    // stops the temporary file before the old one is touched.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);

    const Bytes bytes = StoreFixture(SampleVice());
    FileWriteResult written = WriteFileSafely(PathText(folder / "Vice.smk"), bytes);
    // Permissions are restored before any expectation, so the scratch folder can be cleaned up
    // whatever the outcome.
    fs::permissions(folder.Path(), fs::perms::owner_all);

    EXPECT_EQ(written.failure, FileWriteResult::Failure::createTemporary);
    // WriteFileSafely's message says "The file" rather than "The fixture file", so the fixture
    // wording seen above comes from WriteFixtureFile.
    EXPECT_EQ(written.Message(),
              CString(WIDE("The file ")) + PathText(folder / "Vice.smk") +
                  WIDE(" could not be written: its folder cannot be written to."));
    EXPECT_EQ(ReadBytes(folder / "Vice.smk"), Hex("6F 6C 64"));
    EXPECT_EQ(folder.Names(), std::vector<fs::path>{"Vice.smk"});
}
#endif

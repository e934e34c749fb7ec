// Reading what many fixture records say about one stock, on worker threads:
// each file's answer in its name's place, whatever it holds or lacks.
#include "rigdrop/placement/HoldReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/TextEncoding.h"
#include "library/FixtureFileAccess.h"
#include "library/LibraryPaths.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestComponents.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path NativePath(const CString& path)
{
#ifdef _WIN32
    return fs::path(path.Str());
#else
    return fs::path(ToNativePath(path));
#endif
}

// A library folder inside a scratch folder. Its files are named as the
// dialog names them (folder + "\" + name + ".smk"), which outside Windows
// is a file of the scratch folder with a backslash in its name.
class Library {
public:
    Library() : m_directory(FromUtf8((m_scratch / "fixtures").string()))
    {
        fs::create_directories(m_scratch / "fixtures");
    }
    const CString& Directory() const { return m_directory; }
    fs::path PathOf(const char* name) const { return NativePath(FixtureFilePathIn(m_directory, FromUtf8(name))); }

    void Add(const char* name, double rangeMin, double rangeMax) const
    {
        Fixture fixture;
        fixture.name = FromUtf8(name);
        fixture.partName = FromUtf8("part");
        fixture.rangeMin = rangeMin;
        fixture.rangeMax = rangeMax;
        fixture.AddComponent(MakeComponent(FromUtf8("Jaw"), {1, 2}, 10.0, 0.0, 1));
        ASSERT_TRUE(WriteFixtureFile(FixtureFilePathIn(m_directory, FromUtf8(name)), fixture)) << name;
    }

private:
    ScratchFolder m_scratch;
    CString m_directory;
};

// 100 x 60 block stock: 60 across the fixture unturned, 100 quarter-turned.
const StockCopy kBlock{.shape = 0, .sx = 100.0, .sy = 60.0, .sz = 20.0};

std::vector<HoldState> ReadAll(const Library& library, const std::vector<const char*>& names)
{
    std::vector<CString> texts;
    for (const char* name : names) texts.push_back(FromUtf8(name));
    HoldReader reader(library.Directory(), texts, kBlock);
    EXPECT_TRUE(reader.WaitFor(30s));
    EXPECT_EQ(reader.ReadSoFar(), names.size());
    return reader.Holds();
}

TEST(HoldReader, EachFileAnswersInItsNamesPlace)
{
    Library library;
    library.Add("holds", 40.0, 100.0);
    library.Add("only turned", 90.0, 200.0);
    library.Add("never", 70.0, 90.0);
    library.Add("no range", 0.0, 0.0);
    library.Add("damaged", 0.0, 100.0);
    fs::resize_file(library.PathOf("damaged"), 40); // cut inside the record
    fs::create_directories(library.PathOf("folder"));
#ifndef _WIN32
    // A device name on Windows, where no file can have it: never opened,
    // even where the file can exist.
    library.Add("aux", 0.0, 100.0);
#endif

    EXPECT_EQ(ReadAll(library, {"holds", "only turned", "never", "no range", "damaged", "folder", "missing", "aux"}),
              (std::vector<HoldState>{HoldState::holds, HoldState::holds, HoldState::doesNotHold,
                                      HoldState::doesNotHold, HoldState::unreadable, HoldState::unreadable,
                                      HoldState::unreadable, HoldState::unreadable}));
}

TEST(HoldReader, ReadsManyFilesWithSeveralWorkers)
{
    Library library;
    std::vector<std::string> names;
    std::vector<HoldState> expected;
    for (int i = 0; i < 300; ++i) {
        names.push_back("Fixture " + std::to_string(i));
        const bool holds = i % 3 != 0;
        library.Add(names.back().c_str(), holds ? 0.0 : 5.0, holds ? 100.0 : 30.0);
        expected.push_back(holds ? HoldState::holds : HoldState::doesNotHold);
    }
    std::vector<const char*> texts;
    for (const std::string& name : names) texts.push_back(name.c_str());
    EXPECT_EQ(ReadAll(library, texts), expected);
}

TEST(HoldReader, AnEmptyLibraryIsReadAtOnce)
{
    Library library;
    HoldReader reader(library.Directory(), {}, kBlock);
    EXPECT_TRUE(reader.WaitFor(0ms));
    EXPECT_TRUE(reader.Holds().empty());
}

TEST(HoldReader, StopsWhenDroppedWhileReading)
{
    Library library;
    library.Add("holds", 0.0, 100.0);
    // Dropped at once: the workers finish the file in hand and end, so the
    // dialog can close while a large library is being read.
    HoldReader reader(library.Directory(), std::vector<CString>(20000, FromUtf8("holds")), kBlock);
    EXPECT_FALSE(reader.WaitFor(0ms));
}

} // namespace

/*
 * Checks the fixture file format through StoreFixture and LoadFixture, which turn a Fixture into
 * bytes and back, and once through Fixture::Serialize on a CArchive over a disk file. The 53-byte
 * example lays out a version int32, the name and part name as length-prefixed strings, the
 * reserved int32, zOffset, a lock byte, two more doubles and a 64-bit component count, and the
 * offsets used below are sums of these sizes. Loading replaces the whole record. Short or corrupt
 * data fails with an endOfFile CArchiveException, whose reported offset the tests check, while the
 * fields already read are kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <windows.h>
#endif

#include "framework/CArchive.h"
#include "framework/CFile.h"
#include "framework/CMemFile.h"
#include "framework/Exceptions.h"
#include "framework/TextEncoding.h"
#include "library/Fixture.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestPrinting.h"

namespace {

// The example entry with name "A", part name "B", default fields and no components, so it ends in
// a count of zero.
const Bytes& kEmptyFixtureAB = kExampleFixtureAB;
const Bytes& kComponentC = kExampleComponentC;

// The fixture entry up to, without, the component count.
Bytes HeaderAB() { return Bytes(kEmptyFixtureAB.begin(), kEmptyFixtureAB.end() - 8); }

// Copies the count in host byte order, which matches the stored little-endian counts on a
// little-endian host; Count(1) is 01 followed by seven zero bytes.
Bytes Count(std::uint64_t count)
{
    Bytes out(8);
    std::memcpy(out.data(), &count, 8);
    return out;
}

// Every field is away from its default, with a negative reserved value, a locked offset and three
// components with different level counts, so a round trip that dropped or mixed up a field would
// show.
Fixture SampleVice()
{
    Fixture fixture;
    fixture.name = CString(WIDE("Vice 150"));
    fixture.partName = CString(WIDE("vice-150"));
    fixture.reserved = -123456;
    fixture.zOffset = -12.5;
    fixture.zOffsetLocked = true;
    fixture.rangeMin = 0.0;
    fixture.rangeMax = 150.0;
    fixture.AddComponent(MakeComponent(WIDE("Base"), {10, 11}, 0.0, 0.0, 5));
    fixture.AddComponent(MakeComponent(WIDE("Fixed jaw"), {12}, -75.25, 20.0, 4));
    fixture.AddComponent(MakeComponent(WIDE("Moving jaw"), {13, 14, 15}, 75.25, -20.0, 6));
    return fixture;
}

CString Repeated(XCHAR ch, int count) { return CString(CString::StringType(static_cast<std::size_t>(count), ch)); }

// Loads bytes that must run out, checks that the cause is endOfFile and returns the offset the
// archive reports; if the load succeeds, the test fails and -1 comes back. The fixture is passed
// by reference so that callers can see what was kept.
int EndOfFileOffset(const Bytes& bytes, Fixture& into)
{
    try {
        LoadFixture(bytes, into);
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        return static_cast<int>(e.m_offset);
    }
    ADD_FAILURE() << "the read of " << bytes.size() << " bytes did not fail";
    return -1;
}

} // namespace

TEST(FixtureFile, WritesTheDocumentedBytes)
{
    Fixture fixture;
    fixture.name = CString(WIDE("A"));
    fixture.partName = CString(WIDE("B"));
    // A default fixture with only the two names stores exactly the documented example.
    EXPECT_EQ(StoreFixture(fixture), kEmptyFixtureAB);

    fixture.AddComponent(MakeComponent(WIDE("C"), {1, 2}, 1.0, 2.0, 5));
    // One component replaces the trailing Count(0) with Count(1) followed by the component entry.
    EXPECT_EQ(StoreFixture(fixture), HeaderAB() + Count(1) + kComponentC);
}

TEST(FixtureFile, ReadsTheDocumentedBytes)
{
    Fixture fixture = LoadFixture(HeaderAB() + Count(1) + kComponentC);
    EXPECT_EQ(fixture.GetName(), CString(WIDE("A")));
    EXPECT_EQ(fixture.GetPartName(), CString(WIDE("B")));
    ASSERT_EQ(fixture.Components().size(), 1u);
    EXPECT_EQ(fixture.Components()[0], MakeComponent(WIDE("C"), {1, 2}, 1.0, 2.0, 5));
}

TEST(FixtureFile, RoundTripKeepsEverythingButZ)
{
    Fixture original = SampleVice();
    Component withZ;
    original.GetComponent(CString(WIDE("Base")), withZ);
    withZ.z = 33.0;
    original.UpdateComponent(withZ);

    Fixture read = LoadFixture(StoreFixture(original));

    // z is not part of the stored entry: Base gets z = 33 before the write, and the expectation is
    // put back to 0.0 before comparing.
    withZ.z = 0.0;
    original.UpdateComponent(withZ);
    EXPECT_EQ(read, original);
}

// Loading into a filled fixture resets every field from the bytes instead of merging, so
// SampleVice's reserved value, lock and three components are all gone after reading the empty
// example.
TEST(FixtureFile, ReadingReplacesTheWholeRecord)
{
    Fixture fixture = SampleVice();
    LoadFixture(kEmptyFixtureAB, fixture);
    EXPECT_EQ(fixture.name, CString(WIDE("A")));
    EXPECT_EQ(fixture.reserved, 0);
    EXPECT_FALSE(fixture.zOffsetLocked);
    EXPECT_TRUE(fixture.Components().empty());
}

TEST(FixtureFile, EmptyListsEndInACountOfZero)
{
    Fixture fixture;
    Bytes bytes = StoreFixture(fixture);
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), Count(0));

    fixture.AddComponent(Component(CString(WIDE("Plate"))));
    bytes = StoreFixture(fixture);
    // Here the last 8 bytes are the level count of the level-less component, which also comes out
    // as zero.
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), Count(0)) << "a component without levels";
}

TEST(FixtureFile, ReservedSurvivesAReadAndAWrite)
{
    for (std::int32_t reserved : {0, 1, -1, 0x7FFFFFFF, std::numeric_limits<std::int32_t>::min()}) {
        Bytes bytes = kEmptyFixtureAB;
        // Offset 16 comes after the version (4) and the two 6-byte names; the write must reproduce
        // each value byte for byte, the int32 extremes included.
        std::memcpy(bytes.data() + 16, &reserved, 4);
        Fixture fixture = LoadFixture(bytes);
        EXPECT_EQ(fixture.reserved, reserved);
        EXPECT_EQ(StoreFixture(fixture), bytes);
    }
}

TEST(FixtureFile, AnyVersionIsReadLikeOneAndWrittenAsOne)
{
    for (std::int32_t version : {0, 2, -1, 0x7FFFFFFF}) {
        Bytes bytes = kEmptyFixtureAB;
        // Offset 0 is the version. Any value, zero and negative included, is read the same way and
        // written back as 1, so the output always equals the example.
        std::memcpy(bytes.data(), &version, 4);
        Fixture fixture = LoadFixture(bytes);
        EXPECT_EQ(fixture.name, CString(WIDE("A")));
        EXPECT_EQ(StoreFixture(fixture), kEmptyFixtureAB);
    }
}

TEST(FixtureFile, AnyNonZeroLockByteIsTrueAndWrittenBackAsOne)
{
    // 28 is the version (4), the two names (6 and 6), reserved (4) and zOffset (8); the lock is a
    // single byte.
    constexpr std::size_t kLockOffset = 4 + 6 + 6 + 4 + 8;
    for (int value = 0; value <= 255; ++value) {
        Bytes bytes = kEmptyFixtureAB;
        bytes[kLockOffset] = static_cast<std::uint8_t>(value);
        Fixture fixture = LoadFixture(bytes);
        EXPECT_EQ(fixture.zOffsetLocked, value != 0) << value;
        // Writing normalizes the lock, so a byte of 200 reads as true and is stored as 1.
        EXPECT_EQ(StoreFixture(fixture)[kLockOffset], value != 0 ? 1 : 0) << value;
    }
}

TEST(FixtureFile, LengthFormsFollowTheStringLength)
{
    struct Case {
        int length;
        Bytes prefix;
    };
    // After the version, FF FE FF marks a wide string. The length then takes one byte for 0 to
    // 254, FF plus a uint16 for 255 to 65533 (300 is 2C 01), and FF FF FF plus a uint32 from 65534
    // on (70000 is 70 11 01 00).
    const Case cases[] = {
        {0, Hex("FF FE FF 00")},
        {1, Hex("FF FE FF 01")},
        {254, Hex("FF FE FF FE")},
        {255, Hex("FF FE FF FF FF 00")},
        {300, Hex("FF FE FF FF 2C 01")},
        {65533, Hex("FF FE FF FF FD FF")},
        {65534, Hex("FF FE FF FF FF FF FE FF 00 00")},
        {70000, Hex("FF FE FF FF FF FF 70 11 01 00")},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        fixture.name = Repeated(WIDE('n'), c.length);
        Bytes bytes = StoreFixture(fixture);
        ASSERT_GE(bytes.size(), 4 + c.prefix.size());
        EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(c.prefix.size())), c.prefix)
            << c.length;
        // The 53-byte example less its name "A" (6 bytes) and with an empty part name (2 bytes less).
        EXPECT_EQ(bytes.size(), 53 - 6 - 2 + c.prefix.size() + 2u * static_cast<unsigned>(c.length)) << c.length;
        EXPECT_EQ(LoadFixture(bytes).name, fixture.name) << c.length;
    }
}

TEST(FixtureFile, ReadsTheSixtyFourBitLengthForm)
{
    // The wide marker is followed by FF, FF FF and FF FF FF FF, which lead to a 64-bit length,
    // here 3, and then three UTF-16 units; the reader accepts this form.
    Bytes name = Hex("FF FE FF FF FF FF FF FF FF FF 03 00 00 00 00 00 00 00 61 00 62 00 63 00");
    // An empty wide part name comes next, then 29 zero bytes for reserved, zOffset, the lock and
    // the two doubles, and then no components.
    Bytes bytes = Hex("01 00 00 00") + name + Hex("FF FE FF 00") + Repeat(0, 4 + 8 + 1 + 8 + 8) + Count(0);
    EXPECT_EQ(LoadFixture(bytes).name, CString(WIDE("abc")));
}

TEST(FixtureFile, ReadsNarrowStringsThroughTheAnsiCodePage)
{
    // "Vis" + 0xE9 in the one-byte form; the part name in the FF + uint16 form
    // (300 narrow characters); both are written back wide.
    Bytes partName = Hex("FF 2C 01") + Repeat('p', 299) + Hex("80");
    // Narrow strings have no FF FE FF marker: the name is length byte 04 and four bytes, and the
    // component name is 01 43. The component then holds an int32 5, 16 zero bytes and no levels.
    Bytes bytes = Hex("01 00 00 00 | 04 56 69 73 E9") + partName + Repeat(0, 4 + 8 + 1 + 8 + 8) + Count(1) +
        Hex("01 43 | 05 00 00 00") + Repeat(0, 16) + Count(0);
    Fixture fixture = LoadFixture(bytes);

    EXPECT_EQ(fixture.name, CString(WIDE("Vis")) + FromAnsi("\xE9"));
    EXPECT_EQ(fixture.partName.GetLength(), 300);
    EXPECT_EQ(fixture.partName.Left(299), Repeated(WIDE('p'), 299));
    ASSERT_EQ(fixture.Components().size(), 1u);
    EXPECT_EQ(fixture.Components()[0].name, CString(WIDE("C")));
#ifndef _WIN32
    // Without a system code page the narrow text is Windows-1252.
    EXPECT_EQ(fixture.name, CString(WIDE("Vis\u00E9")));
    // Byte 80, the last one of the part name, becomes U+20AC under Windows-1252.
    EXPECT_EQ(fixture.partName[299], 0x20AC);
#endif

    Bytes written = StoreFixture(fixture);
    // The name read narrow is written back in the wide form, the marker followed by the one-byte
    // length 4.
    EXPECT_EQ(Bytes(written.begin() + 4, written.begin() + 8), Hex("FF FE FF 04"));
    EXPECT_EQ(LoadFixture(written), fixture);
}

TEST(FixtureFile, NarrowStringWithTheThirtyTwoBitLengthForm)
{
    // A narrow string with FF, then FF FF, then a uint32 length of 2; the part name is the single
    // byte 00, an empty narrow string.
    Bytes name = Hex("FF FF FF 02 00 00 00 68 69");
    Bytes bytes = Hex("01 00 00 00") + name + Hex("00") + Repeat(0, 4 + 8 + 1 + 8 + 8) + Count(0);
    Fixture fixture = LoadFixture(bytes);
    EXPECT_EQ(fixture.name, CString(WIDE("hi")));
    EXPECT_TRUE(fixture.partName.IsEmpty());
}

TEST(FixtureFile, CharactersOutsideTheBasicPlaneAreTwoCodeUnits)
{
    Fixture fixture;
    fixture.name = FromUtf8("Spannst\xC3\xBC"
                            "ck \xF0\x9F\x94\xA7"); // "Spannstück 🔧"
    // 11 basic-plane characters plus one surrogate pair make 13 UTF-16 units.
    ASSERT_EQ(fixture.name.GetLength(), 13);
    Bytes bytes = StoreFixture(fixture);
    // The length byte at offset 7, after the version and the marker, counts UTF-16 units, not
    // characters.
    EXPECT_EQ(bytes[7], 13);
    // The pair starts at unit 11, so at byte 8 + 22, and is stored as two little-endian units.
    EXPECT_EQ(Bytes(bytes.begin() + 8 + 22, bytes.begin() + 8 + 26), Hex("3D D8 27 DD"));
    EXPECT_EQ(LoadFixture(bytes).name, fixture.name);
}

TEST(FixtureFile, UnpairedSurrogatesSurviveARoundTrip)
{
    Fixture fixture;
    // Lone high and low surrogates around a plain unit go through the store and the load
    // unchanged.
    const XCHAR units[] = {0xD800, 'x', 0xDC00, 0};
    fixture.name = CString(units);
    EXPECT_EQ(LoadFixture(StoreFixture(fixture)).name, fixture.name);
}

TEST(FixtureFile, TrailingBytesAreIgnored)
{
    // Reading stops after the last component entry; the six extra bytes neither fail the load nor
    // change the result.
    Bytes bytes = StoreFixture(SampleVice()) + Hex("DE AD BE EF 00 01");
    EXPECT_EQ(LoadFixture(bytes), SampleVice());
}

TEST(FixtureFile, ACutAnywhereFailsWithEndOfFileAndKeepsWhatWasRead)
{
    Fixture vice = SampleVice();
    Bytes full = StoreFixture(vice);

    // Where each component entry ends, from fixtures with the first k components.
    std::vector<std::size_t> componentEnds;
    // Storing the first k components ends exactly where the k-th entry ends in the full output,
    // because the header is the same and the count always takes 8 bytes.
    Fixture partial = vice;
    partial.ClearComponents();
    for (const Component& component : vice) {
        partial.AddComponent(component);
        componentEnds.push_back(StoreFixture(partial).size());
    }

    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        Bytes bytes(full.begin(), full.begin() + static_cast<long>(cut));
        Fixture read;
        // The left-over component shows that the list is emptied before anything is read: at cut
        // 0, no component may remain.
        read.AddComponent(Component(CString(WIDE("left over"))));
        int offset = EndOfFileOffset(bytes, read);
        EXPECT_LE(offset, static_cast<int>(cut)) << "cut at " << cut;

        std::size_t complete = 0;
        while (complete < componentEnds.size() && componentEnds[complete] <= cut) ++complete;
        ASSERT_EQ(read.Components().size(), complete) << "cut at " << cut;
        for (std::size_t i = 0; i < complete; ++i) EXPECT_EQ(read.Components()[i], vice.Components()[i]);
        // 24 is the version plus the name "Vice 150", a 4-byte prefix and 8 units of 2 bytes.
        // Below that point the name is incomplete and stays empty.
        if (cut >= 4 + 4 + 2 * 8) {
            EXPECT_EQ(read.name, vice.name) << "cut at " << cut;
        } else {
            EXPECT_TRUE(read.name.IsEmpty()) << "cut at " << cut;
        }
    }
}

TEST(FixtureFile, ACutValueLeavesItsFieldAsItWas)
{
    Bytes bytes = StoreFixture(SampleVice());
    // 48 is the version (4), the name (4 + 16), the part name "vice-150" (4 + 16) and reserved
    // (4); cutting at 53 leaves 5 of zOffset's 8 bytes.
    std::size_t zOffsetAt = 4 + 4 + 16 + 4 + 16 + 4;
    Fixture read;
    read.zOffset = 99.0;
    EndOfFileOffset(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(zOffsetAt + 5)), read);
    EXPECT_EQ(read.reserved, SampleVice().reserved) << "the field before it was read";
    // A partly read double is not stored, so 99.0 stays.
    EXPECT_EQ(read.zOffset, 99.0);
}

// A corrupt length or count is the end of the data, not a request for memory.
TEST(FixtureFile, ImpossibleLengthsAndCountsAreEndOfFile)
{
    // The 29 bytes of reserved, zOffset, the lock and the two doubles, all zero.
    const Bytes rest = Repeat(0, 4 + 8 + 1 + 8 + 8);
    struct Case {
        const char* what;
        Bytes bytes;
        int offset;
    };
    // Each offset is where reading stopped, right after the length or count that the data cannot
    // meet and before any content. For example, 14 is the version (4), the marker (3), FF (1), FF
    // FF (2) and the uint32 (4), and 85 is 53 plus the empty name (4), the int32 (4), 16 bytes and
    // the level count (8). The maximum component count stops at 53, while 2^40 components stop at
    // 95, after the one entry that is present.
    const Case cases[] = {
        {"wide 32-bit length", Hex("01 00 00 00 | FF FE FF FF FF FF FE FF FF 7F") + rest + Count(0), 14},
        {"wide 64-bit length", Hex("01 00 00 00 | FF FE FF FF FF FF FF FF FF FF") + Count(1ull << 62) + rest, 22},
        {"64-bit length beyond the string class", Hex("01 00 00 00 | FF FE FF FF FF FF FF FF FF FF") + Count(~0ull),
         22},
        {"narrow 32-bit length", Hex("01 00 00 00 | FF FF FF 00 00 00 40 41"), 11},
        {"one more character than there is", Hex("01 00 00 00 | FF FE FF 02 41 00"), 8},
        {"level count",
         HeaderAB() + Count(1) + Hex("FF FE FF 00 05 00 00 00") + Repeat(0, 16) + Count(1ull << 61) + Repeat(0, 8), 85},
        {"component count", HeaderAB() + Count(~0ull), 53},
        {"component count far beyond the data", HeaderAB() + Count(1ull << 40) + kComponentC, 95},
    };
    for (const Case& c : cases) {
        Fixture read;
        EXPECT_EQ(EndOfFileOffset(c.bytes, read), c.offset) << c.what;
    }
}

TEST(FixtureFile, ACountBeyondTheDataKeepsTheComponentsThatAreThere)
{
    // A count of 1000 with two entries present: both entries are kept, though the load fails.
    Bytes bytes = HeaderAB() + Count(1000) + kComponentC + kComponentC;
    Fixture read;
    EndOfFileOffset(bytes, read);
    EXPECT_EQ(read.Components().size(), 2u);
}

TEST(FixtureFile, ArchiveMisuseIsRefused)
{
    Fixture fixture;
    CMemFile file(kEmptyFixtureAB);
    CArchive loading(&file, CArchive::load);
    CMemFile out;
    CArchive storing(&out, CArchive::store);

    // A loading archive refuses writes with readOnly, and a storing archive refuses reads with
    // writeOnly.
    try {
        std::int32_t value = 1;
        loading << value;
        FAIL() << "writing through a loading archive";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    try {
        storing >> fixture.name;
        FAIL() << "reading through a storing archive";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
}

TEST(FixtureFile, RoundTripThroughAFileOnDisk)
{
#ifdef _WIN32
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    CString path = CString(folder) + L"korvo-fixture-file-test.smk";
#else
    CString path = FromUtf8(::testing::TempDir() + "korvo-fixture-file-test.smk");
#endif
    Fixture vice = SampleVice();
    {
        CFile file;
        // The first write creates the file holding the full sample.
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
        CArchive ar(&file, CArchive::store, 4096);
        vice.Serialize(ar);
        ar.Close();
        file.Close();
    }
    {
        // Created or truncated: a second, shorter write leaves no trace of the first.
        Fixture small;
        CFile file;
        ASSERT_TRUE(file.Open(path, 0x1012));
        CArchive ar(&file, CArchive::store, 4096);
        small.Serialize(ar);
        ar.Close();
        // Writing the empty fixture over the sample must leave a file exactly as long as its own
        // bytes, so the open truncates what was there.
        EXPECT_EQ(file.GetLength(), StoreFixture(small).size());
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, 0x1012));
        CArchive ar(&file, CArchive::store, 4096);
        // The sample is written again with the same flags, then read back through a fresh loading
        // archive and compared.
        vice.Serialize(ar);
        ar.Close();
    }
    Fixture read;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareExclusive));
        CArchive ar(&file, CArchive::load, 4096);
        read.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(read, vice);

    CFile missing;
    // Opening a name that does not exist with these flags fails instead of creating the file.
    EXPECT_FALSE(missing.Open(path + WIDE(".missing"), 0x10));
}

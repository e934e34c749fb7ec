/*
 * Checks that CArchive reads back what it wrote through a CMemFile. The cases cover values and
 * strings that cross the edges of buffers of several sizes, blocks larger than the buffer, and a
 * file that hands out three bytes per read. They also cover end-of-file errors that carry the
 * offset where the failing value began, counts of remaining bytes and item-size bounds, and the
 * flush a storing archive does when it is destroyed. Three tests write with a store archive, close
 * or drop it, rewind the file and read it back with a load archive. The others start the file from
 * a fixed byte vector.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numeric>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "framework/Exceptions.h"
#include "tests/support/TestPrinting.h"

namespace {

// A file that hands out at most a few bytes per read, as pipes and network
// shares may; the archive must still read whole values.
class TricklingFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    // Each request is capped at three bytes, so an 8-byte double takes at least three calls. The
    // archive must loop until it has the whole value rather than trust a single Read.
    unsigned Read(void* buffer, unsigned count) override { return CMemFile::Read(buffer, std::min(count, 3u)); }
};

// Cycles through 26 characters starting at first: Text(3, 'a') is "abc", Text(28, 'a') ends in
// "zab", and a length of 0 gives the empty string.
CString Text(int length, XCHAR first)
{
    CString text;
    for (int i = 0; i < length; ++i) text += static_cast<XCHAR>(first + i % 26);
    return text;
}

} // namespace

// Values and strings of every size, written so that they straddle the
// buffer's edges, come back unchanged in every buffer size.
TEST(Archive, ValuesAcrossBufferEdgesRoundTrip)
{
    // Sizes 16 and 17 make the 1-, 4-, 8- and 8-byte values and strings of up to 39 characters
    // cross the buffer's end at shifting offsets. 4096 holds many records at once.
    for (int bufferSize : {16, 17, 64, 4096}) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store, bufferSize);
            for (int i = 0; i < 300; ++i) {
                ar << static_cast<std::uint8_t>(i) << static_cast<std::int32_t>(-i) << i * 0.5
                   << static_cast<std::uint64_t>(i) * 0x1000000001ull << Text(i % 40, WIDE('a'));
            }
            // Close flushes the buffered bytes into the file before it is rewound and read from
            // the start.
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, bufferSize);
        for (int i = 0; i < 300; ++i) {
            std::uint8_t b;
            std::int32_t n;
            double d;
            std::uint64_t q;
            CString s;
            ar >> b >> n >> d >> q >> s;
            ASSERT_EQ(b, static_cast<std::uint8_t>(i)) << bufferSize;
            ASSERT_EQ(n, -i);
            ASSERT_EQ(d, i * 0.5);
            ASSERT_EQ(q, static_cast<std::uint64_t>(i) * 0x1000000001ull);
            ASSERT_EQ(s, Text(i % 40, WIDE('a')));
        }
        // Nothing remains after 300 records, so the reads used exactly the bytes that were
        // written, with no padding or leftovers.
        EXPECT_EQ(ar.GetRemaining(), 0u);
    }
}

TEST(Archive, LargeBlocksBypassTheBufferInBothDirections)
{
    std::vector<std::uint8_t> block(10000);
    // iota on bytes wraps after 255, so the block is 0..255 repeated, which shows any misplaced
    // run of bytes.
    std::iota(block.begin(), block.end(), 0);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 4096);
        ar << std::int32_t{7};
        ar.Write(block.data(), static_cast<unsigned>(block.size()));
        ar << std::int32_t{8};
        // The position is 4 + 10000 + 4 = 10008 and counts bytes handed to the archive, including
        // the second int32 still in the buffer.
        EXPECT_EQ(ar.GetPosition(), 10008u);
        ar.Close();
    }
    ASSERT_EQ(file.GetLength(), 10008u);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 4096);
    std::int32_t before, after;
    std::vector<std::uint8_t> read(block.size());
    ar >> before;
    // Read of the 10000-byte block returns the full count even though the buffer holds only 4096
    // bytes.
    EXPECT_EQ(ar.Read(read.data(), static_cast<unsigned>(read.size())), read.size());
    ar >> after;
    EXPECT_EQ(before, 7);
    EXPECT_EQ(read, block);
    EXPECT_EQ(after, 8);
}

TEST(Archive, ReadsWholeValuesFromAFileThatTricklesBytes)
{
    CMemFile source;
    {
        CArchive ar(&source, CArchive::store);
        // The 300-character string arrives over many three-byte reads, so its length prefix and
        // its units are both split across calls.
        ar << 1.25 << Text(300, WIDE('A')) << std::int64_t{-5};
        ar.Close();
    }
    // The trickling file starts from the exact bytes that the normally buffered archive wrote into
    // source.
    TricklingFile file(source.Bytes());
    CArchive ar(&file, CArchive::load);
    double d;
    CString s;
    std::int64_t n;
    ar >> d >> s >> n;
    EXPECT_EQ(d, 1.25);
    EXPECT_EQ(s, Text(300, WIDE('A')));
    EXPECT_EQ(n, -5);
}

TEST(Archive, ReadReturnsFewerBytesOnlyAtTheEnd)
{
    CMemFile file(std::vector<std::uint8_t>{1, 2, 3});
    CArchive ar(&file, CArchive::load);
    std::uint8_t buffer[8] = {};
    // Read hands back the 3 bytes that exist instead of failing. The call after them, at the end,
    // returns 0 instead of throwing.
    EXPECT_EQ(ar.Read(buffer, 8), 3u);
    EXPECT_EQ(ar.Read(buffer, 8), 0u);
}

TEST(Archive, EndOfFileNamesWhereTheValueBeganAndLeavesTheTargetAlone)
{
    // The first four bytes make the int32 1, low byte first. That leaves three bytes where the
    // double needs eight.
    CMemFile file(std::vector<std::uint8_t>{1, 0, 0, 0, 0xAA, 0xBB, 0xCC});
    CArchive ar(&file, CArchive::load);
    std::int32_t first = 0;
    double second = 42.0;
    ar >> first;
    try {
        ar >> second;
        FAIL() << "a double from three bytes";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        // The offset is 4, where the double began, not 7, where the data ran out.
        EXPECT_EQ(e.m_offset, 4u);
        EXPECT_NE(std::string(e.what()).find("byte 4"), std::string::npos) << e.what();
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 42.0);
}

TEST(Archive, RemainingCountsFromWhereTheArchiveStarted)
{
    // Starting 40 bytes into a 100-byte file, the archive sees 60 bytes. After the 8-byte value,
    // 52 remain.
    CMemFile file(std::vector<std::uint8_t>(100, 0));
    file.Seek(40, CFile::begin);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.GetRemaining(), 60u);
    std::uint64_t value;
    ar >> value;
    EXPECT_EQ(ar.GetRemaining(), 52u);
    // 13 items of 4 bytes are exactly 52 bytes and pass. The first bad case, 14 items, would need
    // 56.
    EXPECT_NO_THROW(ar.EnsureRemaining(13, 4));
    struct TooMany {
        std::uint64_t count;
        std::uint64_t itemSize;
    };
    // The second case's product does not fit in 64 bits. The check still throws, so a wrapped
    // product is never taken as fitting.
    for (TooMany tooMany : {TooMany{14, 4}, TooMany{std::numeric_limits<std::uint64_t>::max(), 2}}) {
        try {
            ar.EnsureRemaining(tooMany.count, tooMany.itemSize);
            ADD_FAILURE() << tooMany.count << " items of " << tooMany.itemSize << " bytes fit in 52";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            // 8 counts from where the archive started, not from the file's start, which would be
            // 48.
            EXPECT_EQ(e.m_offset, 8u) << "where the items would have begun";
        }
    }
}

TEST(Archive, DestroyingAStoringArchiveWithoutCloseStillWritesItsBuffer)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << std::int32_t{0x01020304};
    }
    // 0x01020304 is stored low byte first as 4, 3, 2, 1. The destructor alone wrote it, because
    // Close was never called.
    EXPECT_EQ(file.Bytes(), (std::vector<std::uint8_t>{4, 3, 2, 1}));
}

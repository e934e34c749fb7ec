// The size of a thumbnail read from its PNG header, and which sizes the
// preview decodes.
#include "rigdrop/placement/PngSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first bytes of a PNG file: signature, header chunk length 13, the
// chunk type, the size and the rest of the header chunk.
std::vector<unsigned char> PngStart(std::uint32_t width, std::uint32_t height, const std::string& type = "IHDR")
{
    // The eight signature bytes are followed by the header chunk's length, 13, as a four-byte
    // big-endian number.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    for (char letter : type) bytes.push_back(static_cast<unsigned char>(letter));
    // Width and height are written big-endian, most significant byte first, so 0x01020304 becomes
    // the bytes 01 02 03 04.
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
    // These are the header chunk's last five bytes, making 8 + 4 + 4 + 8 + 5 = 29 bytes in all.
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
    return bytes;
}

TEST(ReadPngSize, ReadsTheHeadersWidthAndHeight)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
    };
    // The last case uses the largest 32-bit width, so the width must be read as unsigned.
    const Case cases[] = {{1, 1}, {300, 200}, {20000, 20000}, {0x01020304, 0x0A0B0C0D}, {0xFFFFFFFF, 7}};
    for (const Case& c : cases) {
        const std::optional<PngSize> size = ReadPngSize(PngStart(c.width, c.height));
        ASSERT_TRUE(size) << c.width << " x " << c.height;
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
}

TEST(ReadPngSize, RefusesWhatIsNoPngHeader)
{
    const std::vector<unsigned char> whole = PngStart(300, 200);
    std::vector<unsigned char> badSignature = whole;
    badSignature[1] = 'J';
    std::vector<unsigned char> textLineEnds = whole; // a file that went through a text conversion
    // Byte 4 is the carriage return; turning it into a line feed, as a line-end conversion would,
    // must spoil the signature.
    textLineEnds[4] = '\n';
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Width ends at byte 20 and height at byte 24, so a cut at 23 falls inside the height.
    const Case cases[] = {
        {"empty", {}},
        {"signature only", {whole.begin(), whole.begin() + 8}},
        {"cut in the height", {whole.begin(), whole.begin() + 23}},
        {"another signature", badSignature},
        {"changed line ends", textLineEnds},
        {"first chunk not the header", PngStart(300, 200, "IDAT")},
        {"header chunk type in lower case", PngStart(300, 200, "ihdr")},
        {"a JPEG's start",
         {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xFF, 0xDB, 0, 0x43}},
    };
    for (const Case& c : cases) EXPECT_FALSE(ReadPngSize(c.bytes)) << c.what;
}

TEST(FitsPreview, TakesPicturesUpTo4096PerSideIn)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        bool fits;
    };
    // The 4096 limit applies to each side and includes 4096 itself. A zero side does not let a
    // huge other side pass, so the check is per side, not by area.
    const Case cases[] = {
        {0, 0, true},           {300, 300, true}, {4096, 4096, true},    {4096, 1, true},
        {4097, 1, false},       {1, 4097, false}, {20000, 20000, false}, {0xFFFFFFFF, 0xFFFFFFFF, false},
        {0xFFFFFFFF, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FitsPreview({c.width, c.height}), c.fits) << c.width << " x " << c.height;
}

} // namespace

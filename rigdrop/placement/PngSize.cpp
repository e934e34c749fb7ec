/*
 * Reads a PNG's width and height from its first 24 bytes, checking the signature and that the
 * first chunk is the header chunk, so that the preview can turn down a picture too large to
 * decode.
 */
#include "rigdrop/placement/PngSize.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 4> kHeaderChunkType = {'I', 'H', 'D', 'R'};

// PNG stores its numbers big-endian.
std::uint32_t BigEndian32(std::span<const unsigned char> bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
        std::uint32_t(bytes[3]);
}

} // namespace

std::optional<PngSize> ReadPngSize(std::span<const unsigned char> fileStart)
{
    if (fileStart.size() < kPngHeaderBytes) return std::nullopt;
    if (!std::equal(kSignature.begin(), kSignature.end(), fileStart.begin())) return std::nullopt;
    // Bytes 8 to 11 are the chunk's length, 12 to 15 its type.
    if (!std::equal(kHeaderChunkType.begin(), kHeaderChunkType.end(), fileStart.begin() + 12)) return std::nullopt;
    // The width is at bytes 16 to 19 and the height at 20 to 23; for example, bytes 00 00 01 2C
    // give 300.
    return PngSize{BigEndian32(fileStart.subspan(16, 4)), BigEndian32(fileStart.subspan(20, 4))};
}

// Both bounds count as fitting: 4096 x 4096 fits, but 4097 x 1 does not.
bool FitsPreview(PngSize size) { return size.width <= kLargestPreviewSide && size.height <= kLargestPreviewSide; }

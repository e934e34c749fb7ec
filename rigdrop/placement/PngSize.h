#pragma once
// The size of a PNG picture, read from its header before anything is decoded,
// and whether the merge dialog's preview decodes a picture of that size.
// Portable: tested natively and in the plug-in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// How many bytes of the file's beginning ReadPngSize needs: the signature,
// the first chunk's length and type, and the width and height.
constexpr std::size_t kPngHeaderBytes = 24;

// The width and height of the header chunk (IHDR), or nothing when the bytes
// are too few, do not start with the PNG signature or their first chunk is
// not the header.
std::optional<PngSize> ReadPngSize(std::span<const unsigned char> fileStart);

// The largest picture the preview decodes, far beyond its own size (about
// 300 x 300 pixels): larger ones would take gigabytes and seconds to decode
// (20000 x 20000 pixels of one colour take less than 100 KB on disk).
constexpr std::uint32_t kLargestPreviewSide = 4096;

// Whether a picture of that size is small enough to decode for the preview:
// at most kLargestPreviewSide pixels each way (16 M pixels in all).
bool FitsPreview(PngSize size);

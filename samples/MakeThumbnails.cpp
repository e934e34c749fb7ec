// Draws the thumbnails of the sample library: small RGB PNG images that the
// merge dialog shows beside each fixture. Not part of the build; run once:
//
//   g++ -std=c++20 -O2 samples/MakeThumbnails.cpp -lz -o /tmp/make-thumbnails
//   /tmp/make-thumbnails samples
//
// It writes library/Vice 150.png, library/Strap clamp M12.png,
// library/Sub plate 400x300.png and damaged/Cut vice.png below the folder given.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

// At 96 x 72 pixels, Rows yields 72 rows of 1 + 96 * 3 = 289 bytes, which is 20808 bytes before
// compression.
constexpr int kWidth = 96;
constexpr int kHeight = 72;

// Three bytes in R, G, B order, which is the byte layout that colour type 2 at 8 bits per sample
// expects in each scanline.
struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kBackground{224, 228, 235};
constexpr Rgb kSteel{150, 156, 166};
constexpr Rgb kJaw{112, 132, 170};
constexpr Rgb kEdge{58, 62, 70};

// A canvas of fixed size that starts with every pixel set to kBackground; later drawing overwrites
// pixels, and Set drops anything outside the canvas.
class Image {
public:
    Image() : m_pixels(kWidth * kHeight, kBackground) {}

    // Half-open bounds, so x1 and y1 are not painted: Fill(8, 48, 88, 62, c) covers 80 x 14
    // pixels, and x1 <= x0 paints nothing.
    void Fill(int x0, int y0, int x1, int y1, Rgb colour)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, colour);
    }

    // A filled rectangle with a one-pixel edge.
    void Block(int x0, int y0, int x1, int y1, Rgb colour)
    {
        // The whole rectangle gets the edge colour first and the inside is painted over it, one
        // pixel in; in the other order the edge would cover the fill, and a block narrower than
        // three pixels stays all edge.
        Fill(x0, y0, x1, y1, kEdge);
        Fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, colour);
    }

    // Every pixel whose squared distance from the centre is at most radius squared; a radius of 3
    // paints 29 pixels.
    void Disc(int cx, int cy, int radius, Rgb colour)
    {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Set(x, y, colour);
    }

    // PNG's raw image data: each scanline starts with its filter type byte, 0, so the decoder
    // takes the pixel bytes as they are.
    std::vector<std::uint8_t> Rows() const
    {
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < kHeight; ++y) {
            rows.push_back(0); // filter: none
            for (int x = 0; x < kWidth; ++x) {
                const Rgb& p = m_pixels[y * kWidth + x];
                rows.insert(rows.end(), {p.r, p.g, p.b});
            }
        }
        return rows;
    }

private:
    // The only write to m_pixels; the bounds check keeps y * kWidth + x inside the vector for
    // shapes that reach past an edge.
    void Set(int x, int y, Rgb colour)
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) m_pixels[y * kWidth + x] = colour;
    }

    std::vector<Rgb> m_pixels;
};

// PNG stores numbers most significant byte first: 96 becomes 00 00 00 60.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts only the data, while the CRC covers the four type bytes and the data; body
// puts both side by side so that one crc32 call sees them.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

bool WritePng(const std::string& path, const Image& image)
{
    // The fixed eight-byte PNG signature.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, kWidth);
    PutBigEndian(header, kHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", header);

    std::vector<std::uint8_t> rows = image.Rows();
    // compressBound gives the worst-case output size; compress2 then sets size to the bytes it
    // used, and its zlib stream is the form that IDAT holds.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK) return false;
    packed.resize(size);
    PutChunk(png, "IDAT", packed);
    // IEND has no data but still gets its length (0) and CRC.
    PutChunk(png, "IEND", {});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // fclose is checked as well, since buffered bytes can fail to reach the file only when it is
    // closed.
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && ok;
}

Image Vice()
{
    Image image;
    image.Block(8, 48, 88, 62, kSteel);  // base
    image.Block(14, 20, 28, 48, kJaw);   // fixed jaw
    image.Block(58, 26, 72, 48, kJaw);   // moving jaw
    image.Block(72, 34, 92, 40, kSteel); // spindle
    return image;
}

Image StrapClamp()
{
    Image image;
    image.Block(10, 58, 86, 64, kSteel); // table
    image.Block(12, 24, 84, 32, kJaw);   // strap
    image.Block(40, 14, 46, 58, kSteel); // stud
    image.Block(36, 18, 50, 24, kEdge);  // nut
    image.Block(66, 32, 80, 58, kSteel); // heel block
    return image;
}

Image SubPlate()
{
    Image image;
    image.Block(6, 12, 90, 60, kSteel);
    // Three rows of five holes: x from 18 to 78 in steps of 15, y from 22 to 50 in steps of 14,
    // radius 3.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) image.Disc(18 + column * 15, 22 + row * 14, 3, kEdge);
    image.Disc(12, 54, 2, kJaw); // dowel pins
    image.Disc(84, 18, 2, kJaw);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-thumbnails SAMPLES-FOLDER\n");
        return 2;
    }
    const std::string samples = argv[1];
    // && stops at the first failure, so the files after a failed one are not written; the damaged
    // sample gets the same picture as Vice 150.
    bool ok = WritePng(samples + "/library/Vice 150.png", Vice()) &&
        WritePng(samples + "/library/Strap clamp M12.png", StrapClamp()) &&
        WritePng(samples + "/library/Sub plate 400x300.png", SubPlate()) &&
        WritePng(samples + "/damaged/Cut vice.png", Vice());
    if (!ok) std::fprintf(stderr, "make-thumbnails: cannot write the images\n");
    return ok ? 0 : 1;
}

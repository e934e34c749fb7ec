// Pictures for buttons (see ButtonImage.h).
#include "rigwright/ButtonImage.h"

#include <cstdint>

#include "framework/AfxImages.h"

HBITMAP LoadButtonImage(UINT pngId, HINSTANCE module)
{
    CPngImage image;
    if (!image.Load(pngId, module)) return nullptr;
    HBITMAP bitmap = image.Detach();
    // Flattened after Detach, so the handle the caller receives and owns is already opaque on the
    // button face.
    FlattenOnto(bitmap, ::GetSysColor(COLOR_BTNFACE));
    return bitmap;
}

void FlattenOnto(HBITMAP bitmap, COLORREF colour)
{
    DIBSECTION section{};
    // Only a DIB section fills a whole DIBSECTION; other bitmaps return a smaller size, and a
    // bitmap that is not 32 bits or has no bits pointer is also left unchanged.
    if (::GetObjectW(bitmap, sizeof section, &section) != sizeof section) return;
    if (section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits) return;
    ::GdiFlush(); // the bits are written directly
    const std::uint32_t backRed = GetRValue(colour), backGreen = GetGValue(colour), backBlue = GetBValue(colour);
    auto blend = [](std::uint32_t value, std::uint32_t back, std::uint32_t alpha) {
        // The +127 rounds to nearest: value 200 on back 240 at alpha 128 gives (25600 + 30480 +
        // 127) / 255 = 220.
        return (value * alpha + back * (255 - alpha) + 127) / 255;
    };
    auto* row = static_cast<std::uint8_t*>(section.dsBm.bmBits);
    // Rows step by bmWidthBytes, the stride of the bits.
    for (LONG y = 0; y < section.dsBm.bmHeight; ++y, row += section.dsBm.bmWidthBytes) {
        auto* pixel = reinterpret_cast<std::uint32_t*>(row);
        for (LONG x = 0; x < section.dsBm.bmWidth; ++x) {
            const std::uint32_t p = pixel[x]; // 0xAARRGGBB, not premultiplied
            const std::uint32_t alpha = p >> 24;
            const std::uint32_t red = blend((p >> 16) & 0xFF, backRed, alpha);
            const std::uint32_t green = blend((p >> 8) & 0xFF, backGreen, alpha);
            const std::uint32_t blue = blend(p & 0xFF, backBlue, alpha);
            // Alpha is set to 255, so drawing that ignores alpha still shows the blended colour.
            pixel[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
    }
}

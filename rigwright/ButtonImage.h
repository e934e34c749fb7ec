#pragma once
// Pictures for buttons. The PNG images have transparent pixels, but a button
// draws its bitmap without the alpha channel (transparent pixels come out
// black), so the pictures are laid onto the button face colour first.
#include <windows.h>

// Loads PNG resource pngId from module (null: the current resource handle)
// as a bitmap on the button face colour. Null when it cannot be loaded.
HBITMAP LoadButtonImage(UINT pngId, HINSTANCE module = nullptr);

// Blends a 32-bit top-down bitmap with alpha (a PNG image's) onto colour,
// in place, and makes it opaque. Other bitmaps are left as they are.
void FlattenOnto(HBITMAP bitmap, COLORREF colour);

#pragma once
// The arithmetic of the thumbnail capture: where the fitted geometry is
// zoomed to and which pixels of the graphics window are copied. Plain
// numbers, so that it is the same in the plug-in and in the tests.

// The thumbnail's largest width and height in pixels.
constexpr int kThumbnailSize = 300;

struct ScreenPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The zoom that makes the geometry's box, seen on the screen between the
// corners s0 and s1, 300 pixels across at its larger extent, centred on it.
struct ThumbnailZoom {
    ScreenPoint centre;      // screen point to become the new screen centre
    double viewHeight = 0.0; // the new view height
    bool zoomed = false;     // false: the box has no extent, the view stays as it is
};

ThumbnailZoom ZoomToBox(ScreenPoint s0, ScreenPoint s1, double currentViewHeight);

// The offsets from the graphics window's top-left corner at which the copy
// starts, so that a 300 x 300 copy is cut from the window's centre.
ScreenPoint CaptureOffsets(int clientWidth, int clientHeight);

// The pixels copied: from the window's top-left corner moved by (dx, dy), at
// most 300 x 300. An offset that is not below the client extent becomes 0.
struct CaptureArea {
    int dx = 0;
    int dy = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const CaptureArea&, const CaptureArea&) = default;
};

CaptureArea CaptureAreaFor(int clientWidth, int clientHeight, int dx, int dy);

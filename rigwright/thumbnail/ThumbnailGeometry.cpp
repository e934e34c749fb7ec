#include "rigwright/thumbnail/ThumbnailGeometry.h"

#include <algorithm>
#include <cstdlib>

ThumbnailZoom ZoomToBox(ScreenPoint s0, ScreenPoint s1, double currentViewHeight)
{
    const int w = s1.x - s0.x;
    const int h = s1.y - s0.y;
    // Screen y grows downwards, so the box's corners may come in either order:
    // the extents count whatever their sign, or a tall box would be cut off.
    const int m = std::max(std::abs(w), std::abs(h));
    ThumbnailZoom zoom;
    zoom.centre = {s0.x + w / 2, s0.y + h / 2};
    zoom.viewHeight = currentViewHeight;
    // A box without extent (no geometry, or a single point) cannot be zoomed
    // to: dividing by it would leave the host a zero or infinite view height.
    if (m <= 0) return zoom;
    zoom.viewHeight = currentViewHeight / (static_cast<double>(kThumbnailSize) / m);
    zoom.zoomed = true;
    return zoom;
}

ScreenPoint CaptureOffsets(int clientWidth, int clientHeight)
{
    return {clientWidth / 2 - kThumbnailSize / 2, clientHeight / 2 - kThumbnailSize / 2};
}

namespace {

// One direction of the copy: its offset and extent.
void FitCopy(int clientExtent, int& offset, int& extent)
{
    if (offset >= clientExtent) offset = 0;
    extent = clientExtent + offset >= kThumbnailSize ? kThumbnailSize : clientExtent - offset;
}

} // namespace

CaptureArea CaptureAreaFor(int clientWidth, int clientHeight, int dx, int dy)
{
    CaptureArea area{dx, dy, 0, 0};
    FitCopy(clientWidth, area.dx, area.width);
    FitCopy(clientHeight, area.dy, area.height);
    return area;
}

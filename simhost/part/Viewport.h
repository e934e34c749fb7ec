#pragma once
// The graphics window's view of the part: which rectangle of the graphics
// view's plane the window shows (screen centre and view height), the mapping
// between view coordinates and window pixels, and the list of what to draw,
// already transformed and clipped to the window. Portable: the window of the
// simulated host hands the draw list to GDI; the arithmetic is tested and
// measured natively.
//
// Screen coordinates are window client pixels, x to the right and y downwards,
// continuous: pixel (i, j) covers [i, i+1) x [j, j+1). The screen centre is at
// (width / 2, height / 2); the view height spans the client height.
#include <array>
#include <cstdint>
#include <vector>

#include "hostapi/HostTypes.h"
#include "simhost/part/PartModel.h"

// Number of colours of the host's palette (indices 0 to 15; larger indices
// wrap around) and the draw-list bucket of the selection colour.
constexpr int kPaletteSize = 16;
constexpr int kSelectionBucket = kPaletteSize;
constexpr int kColourBuckets = kPaletteSize + 1;

// Colour of a palette index as 0xRRGGBB; index 15 is white, 0 black.
std::uint32_t PaletteColour(int index);
// Colour of entities carrying the selection bit (4): 0xRRGGBB.
constexpr std::uint32_t kSelectionColour = 0xFF8000; // orange, in no palette entry

class Viewport {
public:
    Viewport() = default;
    Viewport(int width, int height) { SetClientSize(width, height); }

    // Size of the window's client area in pixels (at least 1 x 1).
    void SetClientSize(int width, int height);
    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }

    // The view point at the screen centre (its z is kept, not used).
    const p_3d& Centre() const { return m_centre; }
    // View units spanned by the client height (> 0).
    double ViewHeight() const { return m_viewHeight; }
    // Ignores a height that is not a positive finite number.
    void Set(const p_3d& centre, double viewHeight);

    double PixelsPerUnit() const { return m_height / m_viewHeight; }

    p_2d ToScreen(const p_3d& view) const;
    // The z of the result is the centre's.
    p_3d ToView(const p_2d& screen) const;

    // Zooms to the box [lo, hi] of view x and y: centred on it, the larger of
    // its extents (relative to the window's shape) filling the window less
    // `margin` (a fraction of the window, split between both sides). A box
    // without extent keeps the view height; an empty box (lo > hi) changes
    // nothing. Returns false when nothing changed.
    bool Fit(double loX, double loY, double hiX, double hiY, double margin = kFitMargin);

    static constexpr double kFitMargin = 0.1;

private:
    int m_width = 800;
    int m_height = 600;
    p_3d m_centre;
    double m_viewHeight = 10.0;
};

// Geometry ready for drawing, in integer screen pixels, sorted by colour:
// bucket 0 to 15 the palette colours, kSelectionBucket the selection colour.
// A polyline is a run of points in `points` given by its count in `runs`.
struct DrawBucket {
    std::vector<std::int32_t> points; // x, y, x, y, ...
    std::vector<std::uint32_t> runs;  // points per polyline (at least 2)
    std::vector<std::int32_t> dots;   // x, y of point entities and sub-pixel geometry
    void Clear()
    {
        points.clear();
        runs.clear();
        dots.clear();
    }
    bool Empty() const { return runs.empty() && dots.empty(); }
};

struct DrawList {
    std::array<DrawBucket, kColourBuckets> buckets;
    std::size_t drawnEntities = 0; // entities with something on the screen
    void Clear()
    {
        for (auto& b : buckets) b.Clear();
        drawnEntities = 0;
    }
};

// Fills `out` with the visible entities of the part (not on a hidden level)
// seen in view `viewMatrix` through the viewport: transformed, clipped to the
// client area (with a small border) and with arcs turned into polylines of
// segments of a few pixels. Entities carrying SEL_BIT_SELECTED go to the
// selection bucket; the others to their colour index modulo 16.
void BuildDrawList(const Part& part, const matrix_33& viewMatrix, const Viewport& viewport, DrawList& out);

// Clips the segment to [x0, x1] x [y0, y1] (Liang-Barsky). False when nothing
// of it is inside; otherwise the ends are moved inside.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1, double y1);

// The grid: intersections of lines `spacing` apart through the view origin
// that fall inside the window, as x, y pixels. Spacing is doubled until the
// points are at least minPixels apart. Empty for a spacing that is not
// positive.
std::vector<std::int32_t> GridDots(const Viewport& viewport, double spacing, double minPixels = 8.0);

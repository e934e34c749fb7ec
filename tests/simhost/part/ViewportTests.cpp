// The graphics window's arithmetic: view <-> screen mapping, fitting, and the
// draw list (transform, clipping, colours, hidden levels, arcs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "simhost/part/Viewport.h"

namespace {

// Whether the bucket has a polyline point or dot at pixel (x, y).
bool HasPixel(const DrawBucket& bucket, int x, int y)
{
    // Points and dots are stored as flat pairs, x then y, so the loops step by two and stop before
    // a dangling odd element.
    for (std::size_t i = 0; i + 1 < bucket.points.size(); i += 2)
        if (bucket.points[i] == x && bucket.points[i + 1] == y) return true;
    for (std::size_t i = 0; i + 1 < bucket.dots.size(); i += 2)
        if (bucket.dots[i] == x && bucket.dots[i + 1] == y) return true;
    return false;
}

// Whether the bucket has a polyline point within one pixel of (x, y).
bool HasPixelNear(const DrawBucket& bucket, int x, int y)
{
    // Allows one pixel of slack in each direction, for points on a curve whose exact position
    // depends on rounding.
    for (std::size_t i = 0; i + 1 < bucket.points.size(); i += 2)
        if (std::abs(bucket.points[i] - x) <= 1 && std::abs(bucket.points[i + 1] - y) <= 1) return true;
    return false;
}

// Each run is one polyline in a bucket, so this sum counts the polylines across every colour.
std::size_t TotalRuns(const DrawList& list)
{
    std::size_t n = 0;
    for (const auto& b : list.buckets) n += b.runs.size();
    return n;
}

} // namespace

TEST(Viewport, CentreMapsToTheMiddleOfTheClientArea)
{
    Viewport v(800, 600);
    // Set takes the view point shown at the window's centre and the view height that fills the
    // client height.
    v.Set({5.0, -3.0, 0.0}, 20.0);
    const p_2d c = v.ToScreen({5.0, -3.0, 0.0});
    EXPECT_DOUBLE_EQ(c.x, 400.0);
    EXPECT_DOUBLE_EQ(c.y, 300.0);
    // Pixels per unit is the client height over the view height: 600 / 20 = 30.
    EXPECT_DOUBLE_EQ(v.PixelsPerUnit(), 30.0);
    // One unit up in the view is 30 pixels up on the screen (y downwards).
    const p_2d up = v.ToScreen({5.0, -2.0, 0.0});
    EXPECT_DOUBLE_EQ(up.y, 270.0);
    const p_2d right = v.ToScreen({6.0, -3.0, 0.0});
    EXPECT_DOUBLE_EQ(right.x, 430.0);
}

TEST(Viewport, ScreenAndViewRoundTrip)
{
    Viewport v(1000, 600);
    v.Set({-12.5, 40.25, 3.0}, 7.3);
    for (double x : {-1000.0, -0.5, 0.0, 123.456, 999.0})
        for (double y : {-50.0, 0.0, 300.0, 599.5}) {
            // ToView inverts ToScreen in x and y and takes z from the centre, which is why every
            // point comes back with z 3.0.
            const p_3d w = v.ToView({x, y});
            const p_2d back = v.ToScreen(w);
            EXPECT_NEAR(back.x, x, 1e-9);
            EXPECT_NEAR(back.y, y, 1e-9);
            EXPECT_DOUBLE_EQ(w.z, 3.0);
        }
    const p_2d s = v.ToScreen({1.0, 2.0, 0.0});
    const p_3d w = v.ToView(s);
    EXPECT_NEAR(w.x, 1.0, 1e-12);
    EXPECT_NEAR(w.y, 2.0, 1e-12);
}

TEST(Viewport, SetIgnoresAHeightThatIsNotPositive)
{
    Viewport v(100, 100);
    v.Set({1, 1, 0}, 4.0);
    // A rejected height still moves the centre: the next check sees x 2.0, not 1.0.
    v.Set({2, 2, 0}, 0.0);
    EXPECT_DOUBLE_EQ(v.ViewHeight(), 4.0);
    EXPECT_DOUBLE_EQ(v.Centre().x, 2.0);
    v.Set({2, 2, 0}, -3.0);
    v.Set({2, 2, 0}, std::nan(""));
    EXPECT_DOUBLE_EQ(v.ViewHeight(), 4.0);
}

TEST(Viewport, FitATallBoxUsesItsHeight)
{
    Viewport v(800, 600);
    // Fit takes the box's min x, min y, max x and max y and a margin fraction; the height becomes
    // 90 / (1 - 0.1) = 100, so 6 pixels a unit.
    ASSERT_TRUE(v.Fit(0.0, 0.0, 10.0, 90.0, 0.1));
    EXPECT_DOUBLE_EQ(v.Centre().x, 5.0);
    EXPECT_DOUBLE_EQ(v.Centre().y, 45.0);
    EXPECT_DOUBLE_EQ(v.ViewHeight(), 100.0);
    // The box spans 90% of the client height, 30 pixels free at top and bottom.
    EXPECT_NEAR(v.ToScreen({0, 90, 0}).y, 30.0, 1e-9);
    // The box's bottom, 45 units below the centre, lands at 300 + 45 * 6 = 570.
    EXPECT_NEAR(v.ToScreen({0, 0, 0}).y, 570.0, 1e-9);
}

TEST(Viewport, FitAWideBoxUsesItsWidth)
{
    Viewport v(800, 600);
    ASSERT_TRUE(v.Fit(-40.0, -1.0, 40.0, 1.0, 0.2));
    // 80 units across 80% of 800 pixels: 8 pixels a unit.
    EXPECT_NEAR(v.PixelsPerUnit(), 8.0, 1e-12);
    // With the centre at x 0, -40 maps to 400 - 40 * 8 = 80.
    EXPECT_NEAR(v.ToScreen({-40, 0, 0}).x, 80.0, 1e-9);
    EXPECT_NEAR(v.ToScreen({40, 0, 0}).x, 720.0, 1e-9);
}

TEST(Viewport, FitAPointKeepsTheHeightAndAnEmptyBoxChangesNothing)
{
    Viewport v(200, 100);
    v.Set({0, 0, 0}, 12.0);
    // A box of zero size only recentres, keeping the height of 12; a box whose minimum exceeds its
    // maximum returns false and leaves the viewport as it was.
    ASSERT_TRUE(v.Fit(3.0, 4.0, 3.0, 4.0));
    EXPECT_DOUBLE_EQ(v.ViewHeight(), 12.0);
    EXPECT_DOUBLE_EQ(v.Centre().x, 3.0);
    EXPECT_DOUBLE_EQ(v.Centre().y, 4.0);
    EXPECT_FALSE(v.Fit(1.0, 0.0, 0.0, 1.0));
    EXPECT_DOUBLE_EQ(v.Centre().x, 3.0);
}

TEST(ClipSegment, KeepsAnInsideSegmentAndCutsACrossingOne)
{
    double ax = 1, ay = 1, bx = 5, by = 5;
    // ClipSegment clips the endpoints in place to the rectangle given as min x, min y, max x, max
    // y, and returns false when nothing of the segment lies inside.
    ASSERT_TRUE(ClipSegment(ax, ay, bx, by, 0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(ax, 1);
    EXPECT_DOUBLE_EQ(by, 5);
    ax = -10, ay = 5, bx = 20, by = 5;
    ASSERT_TRUE(ClipSegment(ax, ay, bx, by, 0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(ax, 0);
    EXPECT_DOUBLE_EQ(bx, 10);
    EXPECT_DOUBLE_EQ(ay, 5);
    ax = -10, ay = -1, bx = 20, by = -1;
    EXPECT_FALSE(ClipSegment(ax, ay, bx, by, 0, 0, 10, 10));
    ax = -5, ay = 20, bx = 20, by = -5; // a diagonal through the square
    ASSERT_TRUE(ClipSegment(ax, ay, bx, by, 0, 0, 10, 10));
    // The clipped ends stay on the line x + y = 15, at (5, 10) and (10, 5).
    EXPECT_NEAR(ax + ay, 15.0, 1e-12);
    ax = 12, ay = 0, bx = 20, by = 8;
    // This segment lies wholly to the right of the square, so it is rejected.
    EXPECT_FALSE(ClipSegment(ax, ay, bx, by, 0, 0, 10, 10));
}

TEST(Palette, FixedColoursWithWhiteAt15AndWrapping)
{
    EXPECT_EQ(PaletteColour(0), 0x000000u);
    EXPECT_EQ(PaletteColour(15), 0xFFFFFFu);
    EXPECT_EQ(PaletteColour(12), 0xFF0000u);
    // The index wraps every 16: 16 gives entry 0 and 31 gives entry 15.
    EXPECT_EQ(PaletteColour(16), PaletteColour(0));
    EXPECT_EQ(PaletteColour(31), PaletteColour(15));
    // The selection colour differs from every palette entry, so a selected entity never looks like
    // an unselected one.
    for (int i = 0; i < kPaletteSize; ++i) EXPECT_NE(PaletteColour(i), kSelectionColour);
}

TEST(DrawList, ALineLandsOnItsPixelsInItsColour)
{
    Part part;
    part.AddLine(1, 12, {-10, 0, 0}, {10, 0, 0});
    Viewport v(800, 600);
    // 600 pixels over 30 units gives 20 pixels a unit, so x -10 and 10 land at 400 - 200 = 200 and
    // 400 + 200 = 600 on row 300.
    v.Set({0, 0, 0}, 30.0); // 20 pixels a unit
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    // Buckets are indexed by the entity's colour, here 12.
    const DrawBucket& red = list.buckets[12];
    ASSERT_EQ(red.runs.size(), 1u);
    ASSERT_EQ(red.points.size(), 4u);
    EXPECT_EQ(red.points[0], 200);
    EXPECT_EQ(red.points[1], 300);
    EXPECT_EQ(red.points[2], 600);
    EXPECT_EQ(red.points[3], 300);
    EXPECT_EQ(list.drawnEntities, 1u);
    EXPECT_EQ(TotalRuns(list), 1u);
}

TEST(DrawList, ALineLeavingTheWindowIsClippedToItsBorder)
{
    Part part;
    part.AddLine(1, 2, {-1000, 0, 0}, {1000, 0, 0});
    Viewport v(800, 600);
    v.Set({0, 0, 0}, 30.0);
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    const DrawBucket& b = list.buckets[2];
    ASSERT_EQ(b.runs.size(), 1u);
    // The line is clipped two pixels beyond each window edge, at -2 and 802.
    EXPECT_EQ(b.points[0], -2);
    EXPECT_EQ(b.points[2], 802);
}

TEST(DrawList, GeometryOutsideTheWindowIsLeftOut)
{
    Part part;
    // At 20 pixels a unit the line starts 2000 pixels right of the centre, the point is 2000
    // pixels left and the circle 10000 pixels up, so none of them reaches the window.
    part.AddLine(1, 2, {100, 100, 0}, {200, 100, 0});
    part.AddPoint(1, 2, {-100, 0, 0});
    arc_3d arc;
    arc.centre = {0, 500, 0};
    arc.radius = 5;
    arc.sweep = 360;
    part.AddArc(1, 2, arc);
    Viewport v(800, 600);
    v.Set({0, 0, 0}, 30.0);
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    EXPECT_EQ(list.drawnEntities, 0u);
    EXPECT_TRUE(list.buckets[2].Empty());
}

TEST(DrawList, HiddenLevelsAreNotDrawnAndSelectedGoToTheSelectionColour)
{
    Part part;
    part.AddLine(1, 12, {-1, 0, 0}, {1, 0, 0});
    part.AddLine(2, 10, {-1, 1, 0}, {1, 1, 0});
    part.AddLine(3, 9, {-1, 2, 0}, {1, 2, 0});
    // Hiding level 2 drops the colour 10 line.
    part.SetLevelVisible(2, false);
    // The entity with id 2 is the line at view y 2, as the selection bucket's y of 300 - 40 shows;
    // selected, it is drawn in the selection bucket instead of colour 9.
    part.SetEntityBits(2, SEL_BIT_PART | SEL_BIT_SELECTED);
    Viewport v(800, 600);
    v.Set({0, 0, 0}, 30.0);
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    EXPECT_EQ(list.buckets[12].runs.size(), 1u);
    EXPECT_TRUE(list.buckets[10].Empty());
    EXPECT_TRUE(list.buckets[9].Empty());
    ASSERT_EQ(list.buckets[kSelectionBucket].runs.size(), 1u);
    EXPECT_EQ(list.buckets[kSelectionBucket].points[1], 300 - 40);
    // Only the level 1 line and the selected line count as drawn; the hidden one does not.
    EXPECT_EQ(list.drawnEntities, 2u);
}

TEST(DrawList, TheGraphicsViewMatrixTurnsTheGeometry)
{
    Part part;
    // A line along world Z, seen from the front: up the screen.
    part.AddLine(1, 14, {0, 0, 0}, {0, 0, 5});
    Viewport v(800, 600);
    v.Set({0, 0, 0}, 30.0);
    DrawList list;
    // In the front view world Z points up the screen, so 5 units end 100 pixels above row 300.
    BuildDrawList(part, StandardViewMatrix(VIEW_FRONT), v, list);
    const DrawBucket& b = list.buckets[14];
    ASSERT_EQ(b.runs.size(), 1u);
    EXPECT_EQ(b.points[0], 400);
    EXPECT_EQ(b.points[1], 300);
    EXPECT_EQ(b.points[2], 400);
    EXPECT_EQ(b.points[3], 200);
    // From the top it is a single pixel.
    BuildDrawList(part, matrix_33{}, v, list);
    EXPECT_TRUE(list.buckets[14].runs.empty());
    ASSERT_EQ(list.buckets[14].dots.size(), 2u);
    EXPECT_EQ(list.buckets[14].dots[0], 400);
}

TEST(DrawList, AFullCircleIsAClosedPolylineOnItsRadius)
{
    Part part;
    arc_3d arc;
    arc.centre = {0, 0, 0};
    arc.radius = 10;
    arc.startAngle = 0;
    arc.sweep = 360;
    part.AddArc(4, 11, arc);
    Viewport v(800, 600);
    // Radius 10 at 20 pixels a unit is 200 pixels.
    v.Set({0, 0, 0}, 30.0); // radius 200 pixels
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    const DrawBucket& b = list.buckets[11];
    ASSERT_EQ(b.runs.size(), 1u);
    // More than 100 points means the circle is drawn as a fine polyline, not a handful of chords.
    ASSERT_GT(b.runs[0], 100u);
    const std::size_t n = b.points.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = b.points[2 * i] - 400.0, dy = b.points[2 * i + 1] - 300.0;
        EXPECT_NEAR(std::hypot(dx, dy), 200.0, 1.5);
    }
    // The polyline is closed: its last point repeats the first.
    EXPECT_EQ(b.points.front(), b.points[b.points.size() - 2]);
    // The start angle 0 falls exactly at (600, 300); the other quarter points may be off by a
    // pixel of rounding.
    EXPECT_TRUE(HasPixel(b, 600, 300));
    EXPECT_TRUE(HasPixelNear(b, 400, 100));
    EXPECT_TRUE(HasPixelNear(b, 200, 300));
    EXPECT_TRUE(HasPixelNear(b, 400, 500));
}

TEST(DrawList, AQuarterArcSweepsCounterClockwiseFromItsStart)
{
    Part part;
    arc_3d arc;
    arc.radius = 10;
    arc.startAngle = 0;
    arc.sweep = 90;
    part.AddArc(1, 3, arc);
    Viewport v(800, 600);
    v.Set({0, 0, 0}, 30.0);
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    const DrawBucket& b = list.buckets[3];
    ASSERT_EQ(b.runs.size(), 1u);
    // From (10, 0) to (0, 10): right of the centre, then above it.
    EXPECT_EQ(b.points[0], 600);
    EXPECT_EQ(b.points[1], 300);
    EXPECT_EQ(b.points[b.points.size() - 2], 400);
    EXPECT_EQ(b.points.back(), 100);
    // Every point stays right of and above the centre, with one pixel of slack for rounding.
    for (std::size_t i = 0; i < b.points.size(); i += 2) {
        EXPECT_GE(b.points[i], 399);
        EXPECT_LE(b.points[i + 1], 301);
    }
}

TEST(DrawList, AnArcMostlyOffScreenIsCutIntoItsVisiblePieces)
{
    Part part;
    arc_3d arc;
    arc.radius = 100; // 2000 pixels round the centre: crosses the window twice
    arc.sweep = 360;
    arc.centre = {0, -100, 0};
    part.AddArc(1, 5, arc);
    Viewport v(800, 600);
    v.Set({0, 0, 0}, 30.0);
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    const DrawBucket& b = list.buckets[5];
    // Only the parts inside the clip border remain, possibly as several runs.
    ASSERT_GE(b.runs.size(), 1u);
    for (std::size_t i = 0; i < b.points.size(); i += 2) {
        EXPECT_GE(b.points[i], -2);
        EXPECT_LE(b.points[i], 802);
        EXPECT_GE(b.points[i + 1], -2);
        EXPECT_LE(b.points[i + 1], 602);
    }
    // The top of the circle is at view y 0: the middle row of the window.
    EXPECT_TRUE(HasPixel(b, 400, 300));
}

TEST(DrawList, PointsAreDots)
{
    Part part;
    // View (1, 1) is 20 pixels right of and 20 pixels above the centre: (420, 280).
    part.AddPoint(1, 13, {1, 1, 0});
    Viewport v(800, 600);
    v.Set({0, 0, 0}, 30.0);
    DrawList list;
    BuildDrawList(part, matrix_33{}, v, list);
    ASSERT_EQ(list.buckets[13].dots.size(), 2u);
    EXPECT_EQ(list.buckets[13].dots[0], 420);
    EXPECT_EQ(list.buckets[13].dots[1], 280);
}

TEST(GridDots, EvenlySpacedThroughTheOriginAndThinnedWhenDense)
{
    Viewport v(100, 100);
    // 100 pixels over 10 units is 10 pixels a unit.
    v.Set({0, 0, 0}, 10.0); // 10 pixels a unit
    const auto dots = GridDots(v, 1.0);
    ASSERT_FALSE(dots.empty());
    // One-unit spacing gives 10 columns by 10 rows of dots, each stored as an x and a y: 200
    // values.
    EXPECT_EQ(dots.size(), 2u * 10 * 10);
    bool origin = false;
    for (std::size_t i = 0; i < dots.size(); i += 2) {
        EXPECT_EQ(dots[i] % 10, 0);
        EXPECT_EQ(dots[i + 1] % 10, 0);
        origin = origin || (dots[i] == 50 && dots[i + 1] == 50);
    }
    EXPECT_TRUE(origin);
    // A spacing of 0.1 (1 pixel) is doubled to 0.8 (8 pixels).
    const auto dense = GridDots(v, 0.1);
    EXPECT_LT(dense.size(), dots.size() * 2);
    // A spacing of zero yields no dots.
    EXPECT_TRUE(GridDots(v, 0.0).empty());
}

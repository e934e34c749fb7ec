#include <gtest/gtest.h>

#include "rigwright/thumbnail/ThumbnailGeometry.h"

TEST(ThumbnailGeometry, TheCopyIsCutFromTheWindowsCentre)
{
    struct Case {
        int width;
        int height;
        CaptureArea area;
    };
    const Case cases[] = {
        {1000, 600, {350, 150, 300, 300}},
        {300, 300, {0, 0, 300, 300}},
        {301, 299, {0, -1, 300, 300}},
        // Smaller than the thumbnail: the copy starts left of and above the
        // window and reaches past its right and bottom edges less far.
        {200, 200, {-50, -50, 250, 250}},
        {200, 1000, {-50, 350, 250, 300}},
    };
    for (const Case& c : cases) {
        ScreenPoint offsets = CaptureOffsets(c.width, c.height);
        EXPECT_EQ(CaptureAreaFor(c.width, c.height, offsets.x, offsets.y), c.area) << c.width << " x " << c.height;
    }
}

TEST(ThumbnailGeometry, AnOffsetBeyondTheClientAreaStartsAtTheCorner)
{
    EXPECT_EQ(CaptureAreaFor(100, 100, 100, 250), (CaptureArea{0, 0, 100, 100}));
    EXPECT_EQ(CaptureAreaFor(100, 100, 99, 0), (CaptureArea{99, 0, 1, 100}));
}

TEST(ThumbnailGeometry, ZoomMakesTheLargerExtentThreeHundredPixels)
{
    struct Case {
        ScreenPoint s0;
        ScreenPoint s1;
        ScreenPoint centre;
        double height;
    };
    const Case cases[] = {
        {{100, 100}, {700, 400}, {400, 250}, 200.0},   // 600 wide: twice too large
        {{10, 20}, {160, 320}, {85, 170}, 100.0},      // 300 high: as it is
        {{0, 0}, {75, 5}, {37, 2}, 25.0},              // integer halves
        {{50, 400}, {350, 100}, {200, 250}, 100.0},    // y grows downwards: h is negative
        {{100, 500}, {200, 0}, {150, 250}, 500.0 / 3}, // a tall box: its height decides
        {{700, 100}, {100, 400}, {400, 250}, 200.0},   // corners the other way round
    };
    for (const Case& c : cases) {
        ThumbnailZoom zoom = ZoomToBox(c.s0, c.s1, 100.0);
        EXPECT_TRUE(zoom.zoomed);
        EXPECT_EQ(zoom.centre, c.centre);
        EXPECT_DOUBLE_EQ(zoom.viewHeight, c.height);
    }
}

TEST(ThumbnailGeometry, ABoxWithoutExtentLeavesTheViewAsItIs)
{
    // An empty part's box, or a single point: both corners on one pixel.
    for (ScreenPoint corner : {ScreenPoint{0, 0}, ScreenPoint{40, 90}}) {
        ThumbnailZoom zoom = ZoomToBox(corner, corner, 123.0);
        EXPECT_FALSE(zoom.zoomed);
        EXPECT_DOUBLE_EQ(zoom.viewHeight, 123.0);
    }
}

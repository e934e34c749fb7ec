/*
 * Checks ComputeStockTarget, which finds the point a component goes to on the stock. Its inputs
 * are the stock copy, the component's placement code and point, a placement view, a count of
 * quarter turns, a Z offset, and a pair of view conversions. The first conversion maps a point
 * between two views, and the second maps a point in one view to world. Because the conversions are
 * passed in as functions, the tests can record which views are asked for and what points pass
 * through; kIdentity makes every view the world. Block, Round and WithPlacement build the inputs,
 * and ExpectPoint compares each coordinate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rigdrop/placement/StockTarget.h"

namespace {

// Every view coincides with world coordinates.
const ViewConversions kIdentity{
    [](const StockPoint& point, short, short) { return point; },
    [](const StockPoint& point, short) { return point; },
};

// The block is 100 by 60 with height 20, so its half extents are 50 and 30; originPosition selects
// which point of the block is the reference, code 0 by default.
StockCopy Block(std::uint16_t originPosition = 0)
{
    StockCopy stock;
    stock.shape = 0;
    stock.sx = 100.0;
    stock.sy = 60.0;
    stock.sz = 20.0;
    stock.originPosition = originPosition;
    return stock;
}

// The round stock has diameter 40, so radius 20, and length 80; the round cases below put its top
// side at Z 80.
StockCopy Round()
{
    StockCopy stock;
    stock.shape = 1;
    stock.sx = 40.0;
    stock.sy = 80.0;
    return stock;
}

// The coordinates default to zero; only the round-stock cases set them, to give a direction.
Component WithPlacement(std::int32_t placement, double x = 0.0, double y = 0.0, double z = 0.0)
{
    Component component;
    component.placement = placement;
    component.x = x;
    component.y = y;
    component.z = z;
    return component;
}

// EXPECT_DOUBLE_EQ tolerates rounding within a few units in the last place, so sums of half
// extents and offsets compare reliably.
void ExpectPoint(const StockPoint& actual, const StockPoint& expected, const std::string& what)
{
    EXPECT_DOUBLE_EQ(actual.x, expected.x) << what;
    EXPECT_DOUBLE_EQ(actual.y, expected.y) << what;
    EXPECT_DOUBLE_EQ(actual.z, expected.z) << what;
}

} // namespace

TEST(StockTarget, BlockStockExamples)
{
    // Placement 2 goes to +X by the half extent 50 and lifts by offset 5, giving (50, 0, 5).
    // Placement 5 goes below by height 20 and offset 5, giving Z -25. Origin position 5 puts the
    // reference at (50, -30, 20), and placement 1 adds 30 in Y and 5 in Z, giving (50, 0, 25).
    ExpectPoint(ComputeStockTarget(Block(), WithPlacement(2), 1, 0, 5.0, kIdentity), {50, 0, 5}, "placement 2");
    ExpectPoint(ComputeStockTarget(Block(), WithPlacement(5), 1, 0, 5.0, kIdentity), {0, 0, -25}, "placement 5");
    ExpectPoint(ComputeStockTarget(Block(5), WithPlacement(1), 1, 0, 5.0, kIdentity), {50, 0, 25},
                "origin position 5, placement 1");
}

TEST(StockTarget, AQuarterTurnSwapsTheHalfExtentsBeforeTheViewConversion)
{
    // The rotated placement view 9 turns view X into world Y.
    std::vector<StockPoint> converted;
    // The second conversion records every point it receives, so the test sees the point in the
    // placement view as well as the world result.
    ViewConversions rotated{
        [](const StockPoint& point, short, short) { return point; },
        [&](const StockPoint& point, short view) {
            EXPECT_EQ(view, 9);
            converted.push_back(point);
            return StockPoint{-point.y, point.x, point.z};
        },
    };
    // At one or three quarter turns, placement 2 reaches X 30, the Y half extent, instead of 50.
    // That point (30, 0, 5) is handed to the conversion once and comes back as world (0, 30, 5). A
    // half turn keeps 50, giving (0, 50, 5).
    for (int rotation : {1, 3}) {
        converted.clear();
        ExpectPoint(ComputeStockTarget(Block(), WithPlacement(2), 9, rotation, 5.0, rotated), {0, 30, 5},
                    "rotation " + std::to_string(rotation));
        // ASSERT stops this pass before converted[0] is read when no conversion ran.
        ASSERT_EQ(converted.size(), 1u);
        ExpectPoint(converted[0], {30, 0, 5}, "the point in the placement view");
    }
    ExpectPoint(ComputeStockTarget(Block(), WithPlacement(2), 9, 2, 5.0, rotated), {0, 50, 5},
                "a half turn swaps nothing");
}

TEST(StockTarget, EveryOriginPositionCode)
{
    struct Case {
        std::uint16_t code;
        StockPoint reference;
    };
    // Origin (10, 20, 30); half extents 50 and 30; height 20. Placement 0
    // keeps the reference point and adds the Z offset of 1.
    const Case cases[] = {
        {0, {10, 20, 30}}, {1, {60, -10, 30}}, {2, {-40, -10, 30}},   {3, {-40, 50, 30}},
        {4, {60, 50, 30}}, {5, {60, -10, 50}}, {6, {-40, -10, 50}},   {7, {-40, 50, 50}},
        {8, {60, 50, 50}}, {9, {10, 20, 50}},  {65535, {10, 20, 50}},
    };
    // Codes 1 to 4 add or subtract the half extents at the origin's height, and 5 to 8 are the
    // same corners raised by height 20. Code 9 keeps X and Y and raises Z, and 65535 is expected
    // to act as 9.
    for (const Case& c : cases) {
        StockCopy stock = Block(c.code);
        stock.ox = 10;
        stock.oy = 20;
        stock.oz = 30;
        // Placement 0 at no turn keeps the reference point and only adds the offset of 1.
        StockPoint target = ComputeStockTarget(stock, WithPlacement(0), 1, 0, 1.0, kIdentity);
        ExpectPoint(target, {c.reference.x, c.reference.y, c.reference.z + 1.0},
                    "origin position " + std::to_string(c.code));
    }
}

TEST(StockTarget, EveryPlacementCodeOnABlock)
{
    struct Case {
        std::int32_t placement;
        StockPoint target;
    };
    // Reference point (0, 0, 0), half extents 50 and 30, height 20, Z offset 5:
    // the top-side codes lift by the offset, the bottom-side codes lower by it.
    const Case cases[] = {
        {-7, {0, 0, 5}},    {0, {0, 0, 5}},    {1, {0, 30, 5}},    {2, {50, 0, 5}},
        {3, {-50, 0, 5}},   {4, {0, -30, 5}},  {5, {0, 0, -25}},   {6, {0, 30, -25}},
        {7, {-50, 0, -25}}, {8, {50, 0, -25}}, {9, {0, -30, -25}}, {10, {0, 0, -5}},
    };
    // Codes 1 to 4 go +Y, +X, -X and -Y and lift by 5. Code 5 and codes 6 to 9 go to the bottom at
    // -20 - 5 = -25, with 7 at -X and 8 at +X, the reverse of 3 and 2. Codes 0 and -7 only lift,
    // and 10 only lowers, to -5.
    for (const Case& c : cases)
        ExpectPoint(ComputeStockTarget(Block(), WithPlacement(c.placement), 1, 0, 5.0, kIdentity), c.target,
                    "placement " + std::to_string(c.placement));
}

TEST(StockTarget, RoundStock)
{
    struct Case {
        const char* what;
        Component component;
        double zOffset;
        StockPoint target;
    };
    // The radius 20 is taken in the direction of the component's X and Y, whatever their length:
    // (10, 0) gives X 20, (0, -3) gives Y -20, and (0, 7) gives Y 20. Codes 1 and 2 put Z at the
    // length 80 plus the offset, and codes 5 and 9 at 0 minus it. A component at (0, 0) gives no
    // direction, so the target stays on the axis.
    const Case cases[] = {
        {"top side", WithPlacement(1, 10, 0, 0), 0.0, {20, 0, 80}},
        {"bottom side", WithPlacement(5, 10, 0, 0), 0.0, {20, 0, 0}},
        {"the point gives only the direction", WithPlacement(1, 0, -3, 0), 2.0, {0, -20, 82}},
        {"bottom side lowered by the offset", WithPlacement(9, 0, 7, 0), 2.0, {0, 20, -2}},
        {"a point at the origin stays on the axis", WithPlacement(2, 0, 0, 0), 1.5, {0, 0, 81.5}},
    };
    for (const Case& c : cases) {
        // The origin position and the rotation do not enter for round stock.
        StockCopy stock = Round();
        stock.originPosition = 5;
        ExpectPoint(ComputeStockTarget(stock, c.component, 1, 1, c.zOffset, kIdentity), c.target, c.what);
    }
}

TEST(StockTarget, TheReferencePointIsConvertedFromTheStockViewToThePlacementView)
{
    // View 4 lies 100 above world; view 6 is world shifted by (1, 2, 0).
    ViewConversions shifted{
        [](const StockPoint& point, short from, short to) {
            EXPECT_EQ(from, 4);
            EXPECT_EQ(to, 6);
            return StockPoint{point.x - 1, point.y - 2, point.z + 100};
        },
        [](const StockPoint& point, short view) {
            EXPECT_EQ(view, 6);
            return StockPoint{point.x + 1, point.y + 2, point.z};
        },
    };
    StockCopy block = Block();
    block.view = 4;
    // The reference (0, 0, 0) in view 4 becomes (-1, -2, 100) in view 6. Placement 2 adds 50 in X
    // and 5 in Z, giving (49, -2, 105), and the world conversion adds (1, 2, 0) to give (50, 0,
    // 105).
    ExpectPoint(ComputeStockTarget(block, WithPlacement(2), 6, 0, 5.0, shifted), {50, 0, 105}, "block");
    StockCopy round = Round();
    round.view = 4;
    // The round reference moves the same way to (-1, -2, 100). The bottom side at Z 0 plus the
    // radius 20 along X gives (19, -2, 100), and world conversion gives (20, 0, 100).
    ExpectPoint(ComputeStockTarget(round, WithPlacement(5, 10, 0, 0), 6, 0, 0.0, shifted), {20, 0, 100}, "round");
}

// Whether a fixture's range holds the stock: the width across the fixture at
// each quarter turn, the verdict with its bounds, and the dialog's line.
#include "rigdrop/placement/StockHold.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/TextEncoding.h"

namespace {

// The expected lines below print these values as nan, inf and -inf.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Block is shape 0 with the height fixed at 20; Round is shape 1, with sx as the diameter and sy
// as the length, and sz left at its default.
StockCopy Block(double sx, double sy) { return {.shape = 0, .sx = sx, .sy = sy, .sz = 20.0}; }
StockCopy Round(double diameter, double length) { return {.shape = 1, .sx = diameter, .sy = length}; }

TEST(StockHold, WidthAcrossTheFixtureAtEachQuarterTurn)
{
    struct Case {
        const char* what;
        StockCopy stock;
        int rotation;
        double width;
    };
    // Rotation counts quarter turns. Even turns expect the Y size and odd turns the X size, so a
    // 100 by 60 block gives 60 at 0 and 180 and gives 100 at 90 and 270. A turn of -1 is expected
    // to act as 0, and a size of -100 reads as 100. Round stock expects the diameter at every turn
    // and never the length.
    const Case cases[] = {
        {"block at 0: its Y size", Block(100, 60), 0, 60},
        {"block at 90: its X size", Block(100, 60), 1, 100},
        {"block at 180", Block(100, 60), 2, 60},
        {"block at 270", Block(100, 60), 3, 100},
        {"a negative turn counts as none", Block(100, 60), -1, 60},
        {"sizes given negative are widths all the same", Block(-100, -60), 1, 100},
        {"round at 0: the diameter", Round(40, 80), 0, 40},
        {"round at 90: still the diameter", Round(40, 80), 1, 40},
    };
    // The case name is streamed after the check, so a failure names the row that broke.
    for (const Case& c : cases) EXPECT_EQ(StockWidthAcross(c.stock, c.rotation), c.width) << c.what;
}

TEST(StockHold, VerdictAndLine)
{
    struct Case {
        FixtureRange range;
        double width;
        HoldVerdict verdict;
        const char* line;
    };
    // Both bounds are inclusive: width 60 holds on 60 to 100 and on 10 to 60, while a low bound of
    // 60.5 gives below. A range of 0 to 0, even with a negative-zero low bound, reads as no range
    // recorded rather than a range only width 0 would fit. Any NaN or infinite bound, or a NaN
    // width, gives notANumber, and every number in a line has three decimals.
    const Case cases[] = {
        {{0, 150}, 60, HoldVerdict::holds, "Holds this stock: 60.000 is within 0.000 <---> 150.000"},
        {{80, 120}, 60, HoldVerdict::below, "Does not hold this stock: 60.000 is below 80.000"},
        {{10, 50}, 60, HoldVerdict::above, "Does not hold this stock: 60.000 is above 50.000"},
        {{60, 100}, 60, HoldVerdict::holds, "Holds this stock: 60.000 is within 60.000 <---> 100.000"},
        {{10, 60}, 60, HoldVerdict::holds, "Holds this stock: 60.000 is within 10.000 <---> 60.000"},
        {{60.5, 100}, 60, HoldVerdict::below, "Does not hold this stock: 60.000 is below 60.500"},
        {{0, 0}, 60, HoldVerdict::noRange, "No range recorded"},
        {{-0.0, 0}, 60, HoldVerdict::noRange, "No range recorded"},
        {{kNaN, 150},
         60,
         HoldVerdict::notANumber,
         "Does not hold this stock: its range is not a finite number (nan <---> 150.000)"},
        {{0, kInfinity},
         60,
         HoldVerdict::notANumber,
         "Does not hold this stock: its range is not a finite number (0.000 <---> inf)"},
        {{-kInfinity, kInfinity},
         60,
         HoldVerdict::notANumber,
         "Does not hold this stock: its range is not a finite number (-inf <---> inf)"},
        {{0, 150},
         kNaN,
         HoldVerdict::notANumber,
         "Does not hold this stock: the stock's width is not a finite number (nan)"},
    };
    for (const Case& c : cases) {
        // CheckHold and DescribeHold get the same inputs, so the verdict and the dialog line are
        // checked against each other, and the line rides on the verdict check for context.
        EXPECT_EQ(CheckHold(c.range, c.width), c.verdict) << c.line;
        // DescribeHold gives wide text, and ToUtf8 turns it into the narrow text the table holds.
        EXPECT_EQ(ToUtf8(DescribeHold(c.range, c.width)), c.line);
    }
}

TEST(StockHold, AtSomeQuarterTurn)
{
    struct Case {
        const char* what;
        FixtureRange range;
        StockCopy stock;
        bool holds;
    };
    // HoldsAtSomeTurn is expected to be true when either size across fits. A 100 by 60 block on 90
    // to 110 fits only when turned a quarter, and on 70 to 90 neither size fits. A round stock of
    // length 80 fails 70 to 90 because only its diameter counts. No range, a range that is not a
    // number, or sizes that are not numbers never hold.
    const Case cases[] = {
        {"the Y size fits", {50, 70}, Block(100, 60), true},
        {"only the X size fits: turned a quarter", {90, 110}, Block(100, 60), true},
        {"neither size fits", {70, 90}, Block(100, 60), false},
        {"round: the diameter fits", {30, 50}, Round(40, 80), true},
        {"round: the length is no width", {70, 90}, Round(40, 80), false},
        {"no range recorded never holds", {0, 0}, Block(100, 60), false},
        {"a range that is not a number never holds", {kNaN, kInfinity}, Block(100, 60), false},
        {"a stock size that is not a number never holds", {0, 1000}, Block(kNaN, kNaN), false},
    };
    for (const Case& c : cases) EXPECT_EQ(HoldsAtSomeTurn(c.range, c.stock), c.holds) << c.what;
}

} // namespace

// The Z offset the merge dialog shows and places, and its refusal of values
// that are not numbers.
#include "rigdrop/placement/ZOffset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/TextEncoding.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ZOffsetToUse, BringsFiniteValuesIntoTheLimits)
{
    struct Case {
        double stored;
        double used;
    };
    // Finite values are clamped to -1000 to 1000 inclusive: 1000.001 and 5000 become 1000, and
    // ±1e308 go to the nearer limit.
    const Case cases[] = {
        {0.0, 0.0},         {12.5, 12.5},     {-12.5, -12.5},     {1000.0, 1000.0}, {-1000.0, -1000.0},
        {1000.001, 1000.0}, {5000.0, 1000.0}, {-5000.0, -1000.0}, {1e308, 1000.0},  {-1e308, -1000.0},
    };
    for (const Case& c : cases) EXPECT_EQ(ZOffsetToUse(c.stored), c.used) << c.stored;
}

TEST(ZOffsetToUse, LeavesValuesThatAreNotFiniteAsTheyAre)
{
    // NaN never compares equal, so isnan is checked instead of EXPECT_EQ; infinities are expected
    // back unclamped, with their sign.
    EXPECT_TRUE(std::isnan(ZOffsetToUse(kNaN)));
    EXPECT_EQ(ZOffsetToUse(kInfinity), kInfinity);
    EXPECT_EQ(ZOffsetToUse(-kInfinity), -kInfinity);
}

TEST(NonFiniteZOffsetMessage, NamesTheFixtureAndTheValue)
{
    struct Case {
        double zOffset;
        const char* message;
    };
    // -kNaN prints the same as kNaN, while -inf keeps its sign. Every finite value, even far
    // outside the limits, gives an empty message.
    const Case cases[] = {
        {kNaN, "The fixture Vice 150 has a Z offset that is not a number (nan); it cannot be placed."},
        {-kNaN, "The fixture Vice 150 has a Z offset that is not a number (nan); it cannot be placed."},
        {kInfinity, "The fixture Vice 150 has a Z offset that is infinite (inf); it cannot be placed."},
        {-kInfinity, "The fixture Vice 150 has a Z offset that is infinite (-inf); it cannot be placed."},
        {0.0, ""},
        {5000.0, ""},
        {-1e308, ""},
    };
    // The fixture name is a CString built from a wide literal, and the result is turned into UTF-8
    // for comparison with the table.
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(NonFiniteZOffsetMessage(CString(WIDE("Vice 150")), c.zOffset)), c.message) << c.zOffset;
}

} // namespace

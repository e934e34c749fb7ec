// The authoring dialog's window-free rules: title, prompt text, the change
// test and range rule of the value edits, and the level collection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rigwright/authoring/AuthoringRules.h"
#include "tests/support/TestPrinting.h"

namespace {

// Builds a CString from an ASCII literal one character at a time, so expected texts read the same
// whatever XCHAR is.
CString S(const char* text)
{
    CString result;
    for (; *text; ++text) result += static_cast<XCHAR>(*text);
    return result;
}

// Every field gets a non-default value first, so each check tells a cleared field from a kept one.
TEST(ResetFixture, EmptiesTheRecordButKeepsTheZOffsetItsLockAndTheReservedField)
{
    Fixture fixture;
    fixture.name = S("Vice 150");
    fixture.partName = S("vice");
    fixture.AddComponent(Component(S("Jaw")));
    fixture.rangeMin = 20.0;
    fixture.rangeMax = 80.0;
    fixture.zOffset = -12.5;
    fixture.zOffsetLocked = true;
    fixture.reserved = 7;

    ResetFixture(fixture);

    EXPECT_EQ(fixture.name, S("New Fixture"));
    EXPECT_TRUE(fixture.partName.IsEmpty());
    EXPECT_TRUE(fixture.Components().empty());
    EXPECT_EQ(fixture.rangeMin, 0.0);
    EXPECT_EQ(fixture.rangeMax, 0.0);
    EXPECT_EQ(fixture.zOffset, -12.5);
    EXPECT_TRUE(fixture.zOffsetLocked);
    EXPECT_EQ(fixture.reserved, 7);
}

TEST(WindowTitle, TakesOnlyTheFirstLineOfTheString)
{
    struct Case {
        CString typeText;
        CString name;
        CString title;
    };
    // The line feed is written as 10: only the text before it becomes the type, so a leading line
    // feed leaves an empty type and two spaces before the dash.
    const XCHAR twoLines[] = {'F', 'i', 'x', 't', 'u', 'r', 'e', 10, 's', 'm', 'k', 0};
    const XCHAR lineFeedFirst[] = {10, 's', 'm', 'k', 0};
    const Case cases[] = {
        {S("smk"), S("Vice 150"), S("Korvo smk - Vice 150")},
        {CString(twoLines), S("Vice 150"), S("Korvo Fixture - Vice 150")},
        {CString(lineFeedFirst), S("Vice"), S("Korvo  - Vice")},
        // A missing string leaves the prefix, the separator and the name.
        {CString(), S("Vice"), S("Korvo  - Vice")},
        {S("smk"), CString(), S("Korvo smk - ")},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeWindowTitle(c.typeText, c.name), c.title);
}

TEST(Placeholder, EveryPercentSIsReplaced)
{
    struct Case {
        const char* text;
        const char* value;
        const char* result;
    };
    // Each case shows one rule: every %s gets the value, a lone % stays, the inserted value is not
    // searched again, and "%%s" gives "%A", so a doubled percent is no escape.
    const Case cases[] = {
        {"Select the geometry of %s", "Jaw", "Select the geometry of Jaw"},
        {"%s and %s", "A", "A and A"},
        {"no placeholder", "A", "no placeholder"},
        {"%s", "", ""},
        {"100%", "A", "100%"},
        // The name is not searched again, even when it holds "%s" itself.
        {"<%s>", "%s%s", "<%s%s>"},
        {"%%s", "A", "%A"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplacePlaceholder(S(c.text), S(c.value)), S(c.result)) << c.text;
}

TEST(EditValue, OnlyADifferentValueIsAChange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(EditValueChanged(2.5, 2.5));
    // Compared as numbers, 0.0 and -0.0 are equal, so no change; NaN equals nothing, so any NaN
    // counts as a change, even NaN to NaN.
    EXPECT_FALSE(EditValueChanged(0.0, -0.0));
    EXPECT_TRUE(EditValueChanged(2.5, 2.4999));
    EXPECT_TRUE(EditValueChanged(nan, nan));
    EXPECT_TRUE(EditValueChanged(nan, 1.0));
    EXPECT_TRUE(EditValueChanged(1.0, nan));
}

TEST(Range, TheOtherEndFollowsTheEditedOne)
{
    struct Case {
        double min, max;
        RangeEnd edited;
        double newMin, newMax;
        bool moved;
    };
    // Only the end not edited moves, to the edited end's value, and only when the minimum exceeds
    // the maximum; equal ends like (4, 4) report no move.
    const Case cases[] = {
        {5, 3, RangeEnd::Min, 5, 5, true}, // a minimum above the maximum raises the maximum
        {5, 3, RangeEnd::Max, 3, 3, true}, // a maximum below the minimum lowers the minimum
        {2, 3, RangeEnd::Min, 2, 3, false}, {2, 3, RangeEnd::Max, 2, 3, false}, {4, 4, RangeEnd::Min, 4, 4, false},
    };
    for (const Case& c : cases) {
        double min = c.min, max = c.max;
        EXPECT_EQ(KeepRangeOrdered(min, max, c.edited), c.moved);
        EXPECT_EQ(min, c.newMin);
        EXPECT_EQ(max, c.newMax);
    }
}

// The callback writes the next selected level into its argument and returns false once the vector
// is used up, like an entity iteration ending.
std::vector<std::int32_t> Collect(const std::vector<std::int32_t>& selection)
{
    std::size_t next = 0;
    return CollectLevels([&](std::int32_t& level) {
        if (next == selection.size()) return false;
        level = selection[next++];
        return true;
    });
}

TEST(LevelCollection, DistinctLevelsInTheOrderFirstMet)
{
    // A repeat is dropped and the first occurrence keeps its place: {5, 3, 5, 7, 3} gives {5, 3,
    // 7}; zero and negative levels count like any other.
    EXPECT_EQ(Collect({7, 3, 7, 5}), (std::vector<std::int32_t>{7, 3, 5}));
    EXPECT_EQ(Collect({5, 3, 5, 7, 3}), (std::vector<std::int32_t>{5, 3, 7}));
    EXPECT_EQ(Collect({0, -2, 0}), (std::vector<std::int32_t>{0, -2}));
    EXPECT_TRUE(Collect({}).empty());
}

} // namespace

/*
 * Unit tests for a fixture's component list: adding, looking up, updating, removing and renaming
 * components by exact, case-sensitive name, the default name offered for a new component, level
 * de-duplication and copy independence. Helpers build components and fixtures so each test starts
 * from a known list, and Names reads the list back in iteration order so order checks compare
 * whole vectors. Lookups go through GetComponent, which fills a caller's Component, so tests
 * compare those copies with operator== rather than touching stored entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "library/Fixture.h"
#include "tests/support/TestPrinting.h"

namespace {

// Sets only the fields most tests vary; y and z stay at their defaults, and placement defaults to
// 5, the value a new Component starts with, so Make(name) equals a default component with just the
// name set.
Component Make(PCXSTR name, std::vector<std::int32_t> levels = {}, double x = 0.0, std::int32_t placement = 5)
{
    Component component{CString(name)};
    component.levels = std::move(levels);
    component.x = x;
    component.placement = placement;
    return component;
}

// Collects names by iterating the fixture itself, giving the list order that the order assertions
// compare against.
std::vector<CString> Names(const Fixture& fixture)
{
    std::vector<CString> names;
    for (const Component& component : fixture) names.push_back(component.name);
    return names;
}

// Each add is expected to succeed, so a repeated name in the list fails the calling test here
// rather than quietly leaving the fixture one component short.
Fixture WithComponents(std::initializer_list<PCXSTR> names)
{
    Fixture fixture;
    for (PCXSTR name : names) EXPECT_TRUE(fixture.AddComponent(Make(name)));
    return fixture;
}

} // namespace

// Pins every field a default-constructed Component and Fixture start with; Make and the later
// tests rely on placement 5 and on empty names, levels and lists.
TEST(ComponentList, NewComponentHasTheDefaults)
{
    Component component;
    EXPECT_TRUE(component.name.IsEmpty());
    EXPECT_TRUE(component.levels.empty());
    EXPECT_EQ(component.x, 0.0);
    EXPECT_EQ(component.y, 0.0);
    EXPECT_EQ(component.z, 0.0);
    EXPECT_EQ(component.placement, 5);

    Fixture fixture;
    EXPECT_EQ(fixture.reserved, 0);
    EXPECT_EQ(fixture.zOffset, 0.0);
    EXPECT_FALSE(fixture.zOffsetLocked);
    EXPECT_TRUE(fixture.name.IsEmpty());
    EXPECT_TRUE(fixture.partName.IsEmpty());
    EXPECT_EQ(fixture.rangeMin, 0.0);
    EXPECT_EQ(fixture.rangeMax, 0.0);
    EXPECT_TRUE(fixture.Components().empty());
}

TEST(ComponentList, AddKeepsInsertionOrderAndRefusesATakenName)
{
    Fixture fixture = WithComponents({WIDE("Base"), WIDE("Jaw")});

    // A second "Base" with different data is refused, and the checks below show the first entry is
    // not overwritten either: its levels, x and placement keep Make's defaults.
    EXPECT_FALSE(fixture.AddComponent(Make(WIDE("Base"), {9, 10}, 42.0, 7)));

    EXPECT_EQ(Names(fixture), (std::vector<CString>{CString(WIDE("Base")), CString(WIDE("Jaw"))}));
    Component base;
    ASSERT_TRUE(fixture.GetComponent(CString(WIDE("Base")), base));
    EXPECT_TRUE(base.levels.empty());
    EXPECT_EQ(base.x, 0.0);
    EXPECT_EQ(base.placement, 5);
}

TEST(ComponentList, NamesDifferingInCaseAreDifferentComponents)
{
    Fixture fixture;
    ASSERT_TRUE(fixture.AddComponent(Make(WIDE("jaw"), {1})));
    ASSERT_TRUE(fixture.AddComponent(Make(WIDE("Jaw"), {2})));

    Component lower, upper;
    ASSERT_TRUE(fixture.GetComponent(CString(WIDE("jaw")), lower));
    ASSERT_TRUE(fixture.GetComponent(CString(WIDE("Jaw")), upper));
    EXPECT_EQ(lower.levels, std::vector<std::int32_t>{1});
    EXPECT_EQ(upper.levels, std::vector<std::int32_t>{2});
    // Only the exact spelling is found: an all-capital or space-prefixed name matches neither
    // entry, so lookup neither folds case nor trims.
    EXPECT_EQ(fixture.FindComponent(CString(WIDE("JAW"))), fixture.end());
    EXPECT_EQ(fixture.FindComponent(CString(WIDE(" jaw"))), fixture.end());
}

TEST(ComponentList, GetHandsOutACopyAndLeavesTheOutArgumentAloneWhenMissing)
{
    Fixture fixture;
    Component stored = Make(WIDE("Jaw"), {3, 4}, 1.5, 2);
    stored.y = -2.0;
    stored.z = 7.0;
    ASSERT_TRUE(fixture.AddComponent(stored));

    Component out;
    ASSERT_TRUE(fixture.GetComponent(CString(WIDE("Jaw")), out));
    EXPECT_EQ(out, stored);

    // Changing the copy and fetching again shows GetComponent hands out the stored data by value,
    // not a reference into the list.
    out.levels.push_back(99);
    Component again;
    fixture.GetComponent(CString(WIDE("Jaw")), again);
    EXPECT_EQ(again.levels, (std::vector<std::int32_t>{3, 4})) << "changing the copy must not reach the fixture";

    // A missing name returns false and the out argument keeps every field it had, so a caller's
    // pre-filled value survives a failed lookup.
    Component untouched = Make(WIDE("Keep"), {8}, 3.0, 1);
    EXPECT_FALSE(fixture.GetComponent(CString(WIDE("Missing")), untouched));
    EXPECT_EQ(untouched, Make(WIDE("Keep"), {8}, 3.0, 1));
}

TEST(ComponentList, UpdateOverwritesTheNamedComponentOnly)
{
    Fixture fixture = WithComponents({WIDE("A"), WIDE("B"), WIDE("C")});
    Component update = Make(WIDE("B"), {5, 6}, 9.0, 0);
    // z is set to a non-zero value so the equality check below shows the update copies z too, not
    // just the fields Make sets.
    update.z = 1.0;

    ASSERT_TRUE(fixture.UpdateComponent(update));

    Component b;
    fixture.GetComponent(CString(WIDE("B")), b);
    EXPECT_EQ(b, update);
    EXPECT_EQ(Names(fixture), (std::vector<CString>{CString(WIDE("A")), CString(WIDE("B")), CString(WIDE("C"))}));

    // An unknown name is refused without appending, so UpdateComponent never acts like
    // AddComponent.
    EXPECT_FALSE(fixture.UpdateComponent(Make(WIDE("D"), {1})));
    EXPECT_EQ(fixture.Components().size(), 3u) << "an update of a missing name must not append";
}

TEST(ComponentList, RemoveKeepsTheOthersInOrderAndFreesTheDefaultName)
{
    Fixture fixture = WithComponents({WIDE("Component 1"), WIDE("Component 2"), WIDE("Component 3")});
    // With 1 to 3 taken the default is the next number, 4; after "Component 2" is removed, the
    // lowest free number, 2, is chosen instead of 4.
    EXPECT_EQ(fixture.NewComponentName(), CString(WIDE("Component 4")));

    fixture.RemoveComponent(CString(WIDE("Component 2")));

    EXPECT_EQ(Names(fixture), (std::vector<CString>{CString(WIDE("Component 1")), CString(WIDE("Component 3"))}));
    EXPECT_EQ(fixture.NewComponentName(), CString(WIDE("Component 2")));

    // Removing an unknown name changes nothing and leaves both remaining entries.
    fixture.RemoveComponent(CString(WIDE("Nothing")));
    EXPECT_EQ(fixture.Components().size(), 2u);
}

TEST(ComponentList, NewComponentNameFillsTheLowestGap)
{
    struct Case {
        std::initializer_list<PCXSTR> present;
        PCXSTR expected;
    };
    // Traced: none present gives 1; 1 and 3 leave the gap 2; only 2 gives 1; a lowercase
    // "component 1" does not take number 1 because names compare case-sensitively; with 1, 01 and
    // 2 present the answer is 3.
    const Case cases[] = {
        {{}, WIDE("Component 1")},
        {{WIDE("Component 1"), WIDE("Component 3")}, WIDE("Component 2")},
        {{WIDE("Component 2")}, WIDE("Component 1")},
        {{WIDE("component 1")}, WIDE("Component 1")},
        {{WIDE("Component 1"), WIDE("Component 01"), WIDE("Component 2")}, WIDE("Component 3")},
    };
    for (const Case& c : cases) {
        Fixture fixture = WithComponents(c.present);
        EXPECT_EQ(fixture.NewComponentName(), CString(c.expected));
    }
}

TEST(ComponentList, RenameTrimsAndRefusesEmptyUnchangedOrTakenNames)
{
    struct Case {
        PCXSTR oldName;
        PCXSTR newName;
        bool result;
        std::vector<PCXSTR> after;
    };
    // The new name is trimmed at both ends, including the escaped characters in the second case,
    // before it is checked. A name that trims to empty or to the old name is refused, as is one
    // equal to another component after trimming, while "plate" is accepted beside "Plate" because
    // names compare case-sensitively. The renamed entry keeps its place in the list.
    const std::vector<Case> cases = {
        {WIDE("Jaw"), WIDE("  Fixed jaw\t"), true, {WIDE("Base"), WIDE("Fixed jaw"), WIDE("Plate")}},
        {WIDE("Jaw"), WIDE("\x3000Jaw 2\x00A0"), true, {WIDE("Base"), WIDE("Jaw 2"), WIDE("Plate")}},
        {WIDE("Jaw"), WIDE("   "), false, {WIDE("Base"), WIDE("Jaw"), WIDE("Plate")}},
        {WIDE("Jaw"), WIDE(""), false, {WIDE("Base"), WIDE("Jaw"), WIDE("Plate")}},
        {WIDE("Jaw"), WIDE(" Jaw "), false, {WIDE("Base"), WIDE("Jaw"), WIDE("Plate")}},
        {WIDE("Jaw"), WIDE("Plate"), false, {WIDE("Base"), WIDE("Jaw"), WIDE("Plate")}},
        {WIDE("Jaw"), WIDE(" Plate"), false, {WIDE("Base"), WIDE("Jaw"), WIDE("Plate")}},
        {WIDE("Jaw"), WIDE("plate"), true, {WIDE("Base"), WIDE("plate"), WIDE("Plate")}},
        // A missing old name changes nothing, yet the new name was acceptable.
        {WIDE("Gone"), WIDE("New"), true, {WIDE("Base"), WIDE("Jaw"), WIDE("Plate")}},
    };
    for (const Case& c : cases) {
        Fixture fixture = WithComponents({WIDE("Base"), WIDE("Jaw"), WIDE("Plate")});
        EXPECT_EQ(fixture.RenameComponent(CString(c.oldName), CString(c.newName)), c.result)
            << "renaming " << ToUtf8(CString(c.oldName)) << " to \"" << ToUtf8(CString(c.newName)) << "\"";
        std::vector<CString> after;
        for (PCXSTR name : c.after) after.emplace_back(name);
        EXPECT_EQ(Names(fixture), after);
    }
}

TEST(ComponentList, RenameKeepsEverythingButTheName)
{
    Fixture fixture;
    fixture.AddComponent(Make(WIDE("Jaw"), {4, 2}, 12.5, 8));
    // Only the name changes; levels, x and placement must survive, which the full equality against
    // a Make with the new name checks.
    ASSERT_TRUE(fixture.RenameComponent(CString(WIDE("Jaw")), CString(WIDE("Moving jaw"))));
    Component renamed;
    ASSERT_TRUE(fixture.GetComponent(CString(WIDE("Moving jaw")), renamed));
    EXPECT_EQ(renamed, Make(WIDE("Moving jaw"), {4, 2}, 12.5, 8));
}

TEST(ComponentList, AddLevelKeepsTheFirstOccurrenceOnly)
{
    Component component;
    // Levels 5, 3, 5, 7, 3 become 5, 3, 7: repeats are dropped and each level keeps its first
    // position, so the list is not sorted.
    for (std::int32_t level : {5, 3, 5, 7, 3}) component.AddLevel(level);
    EXPECT_EQ(component.levels, (std::vector<std::int32_t>{5, 3, 7}));
}

TEST(ComponentList, ClearEmptiesTheListAndIsHarmlessWhenEmpty)
{
    Fixture fixture = WithComponents({WIDE("A"), WIDE("B")});
    fixture.ClearComponents();
    EXPECT_TRUE(fixture.Components().empty());
    // Clearing an already empty list must leave it empty without failing.
    fixture.ClearComponents();
    EXPECT_TRUE(fixture.Components().empty());
    // With the list empty the default name starts again at Component 1.
    EXPECT_EQ(fixture.NewComponentName(), CString(WIDE("Component 1")));
}

TEST(ComponentList, CopiesOfAFixtureShareNothing)
{
    Fixture original = WithComponents({WIDE("A")});
    // The copy must own its component list: an update and an add on the copy leave the original's
    // single component with empty levels.
    Fixture copy = original;
    copy.UpdateComponent(Make(WIDE("A"), {1, 2, 3}));
    copy.AddComponent(Make(WIDE("B")));

    Component a;
    original.GetComponent(CString(WIDE("A")), a);
    EXPECT_TRUE(a.levels.empty());
    EXPECT_EQ(original.Components().size(), 1u);
}

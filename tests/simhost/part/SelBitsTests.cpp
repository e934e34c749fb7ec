// The selection-bit calls with the argument sets the plug-ins pass, and their
// effect on entities carrying different bits.
#include "PartTestSupport.h"

namespace {

constexpr long kPluginMask = 0x19058F;

// Five lines on level 1, an arc on level 2 and a line on level 1, with these
// bits before each case.
const std::uint32_t kStartBits[] = {1, 1 | 4, 1 | 1024, 1 | 1024 | 4, 1 | 4 | 8, 1 | 4, 1 | 8};

struct SelBitsCase {
    const char* what;
    short set, clearMatched, clearOthers, match;
    long kindMask;
    bool visibleOnly;
    std::uint32_t expected[7];
};

const SelBitsCase kCases[] = {
    // Rigwright's clearing call: nothing keeps the selection.
    {"clear selection (0,4,4,129)", 0, 4, 4, 129, kPluginMask, false, {1, 1, 1025, 1025, 1 | 8, 1, 9}},
    // Rigdrop's tag before the merge: everything gets 1024, nothing stays selected.
    {"tag before merge (1024,4,4,1)",
     1024,
     4,
     4,
     1,
     kPluginMask,
     false,
     {1025, 1025, 1025, 1025, 1025 | 8, 1025, 1033}},
    // Entities tagged 1024 lose the selection; the others keep it.
    {"unselect tagged (0,4,0,1024)", 0, 4, 0, 1024, kPluginMask, false, {1, 5, 1025, 1025, 13, 5, 9}},
    // Clearing bits 4 and 8 on every entity, matched or not.
    {"clear after move (0,12,12,4)", 0, 12, 12, 4, kPluginMask, false, {1, 1, 1025, 1025, 1, 1, 1}},
    // Every entity of the part is selected.
    {"select all (4,0,0,1)", 4, 0, 0, 1, kPluginMask, false, {5, 5, 1029, 1029, 13, 5, 13}},
    // Match 0 touches every entity.
    {"match 0 sets everywhere", 64, 0, 0, 0, kPluginMask, false, {65, 69, 1089, 1093, 77, 69, 73}},
    // A kind mask without arcs leaves the arc alone.
    {"kind mask points and lines", 0, 4, 4, 1, P_ID | L_ID, false, {1, 1, 1025, 1025, 9, 5, 9}},
    // Only visible entities: the arc's level 2 is hidden.
    {"visible only", 0, 4, 4, 1, kPluginMask, true, {1, 1, 1025, 1025, 9, 5, 9}},
    // Set after clear: a bit both cleared and set ends set.
    {"set wins over clear", 4, 4, 0, 1, kPluginMask, false, {5, 5, 1029, 1029, 13, 5, 13}},
    // clearOthers alone: the entities without 1024 lose bit 8.
    {"clear the others' bits", 0, 0, 8, 1024, kPluginMask, false, {1, 5, 1025, 1029, 5, 5, 1}},
};

void PrintTo(const SelBitsCase& c, std::ostream* os) { *os << c.what; }

class SelBitsTest : public CurrentPartTest, public ::testing::WithParamInterface<SelBitsCase> {};

TEST_P(SelBitsTest, EffectOnEachEntity)
{
    const SelBitsCase& c = GetParam();
    Part& part = CurrentPart();
    for (int i = 0; i < 5; ++i) part.AddLine(1, 1, {0, double(i), 0}, {10, double(i), 0});
    part.AddArc(2, 1, arc_3d{{0, 0, 0}, 5, 0, 90, 1});
    part.AddLine(1, 1, {0, 9, 0}, {10, 9, 0});
    part.SetLevelVisible(2, !c.visibleOnly);
    for (std::size_t i = 0; i < part.Size(); ++i) part.SetEntityBits(i, kStartBits[i]);

    const unsigned repaints = part.repaintCount;
    set_clr_sel_bits_all(c.set, c.clearMatched, c.clearOthers, c.match, c.kindMask, true, c.visibleOnly);
    for (std::size_t i = 0; i < part.Size(); ++i)
        EXPECT_EQ(part.At(i).bits, c.expected[i]) << c.what << ", entity " << i;
    EXPECT_EQ(part.repaintCount, repaints + 1);
}

INSTANTIATE_TEST_SUITE_P(PluginCalls, SelBitsTest, ::testing::ValuesIn(kCases));

} // namespace

namespace {

// The vice with its levels: 1 base, 2 fixed jaw, 3 moving jaw, 4 jaw plates, 10 hidden.
class LevelSelectionTest : public CurrentPartTest {
protected:
    void SetUp() override
    {
        CurrentPartTest::SetUp();
        LoadCurrent("vice.kpart");
    }
    static std::vector<int> SelectedLevels()
    {
        std::vector<int> levels;
        for (const Entity& e : CurrentPart().Entities())
            if (e.bits & SEL_BIT_SELECTED) levels.push_back(e.level);
        return levels;
    }
    static sel_mask_type MaskOf(std::initializer_list<int> levels)
    {
        sel_mask_type mask;
        mask.Clear();
        mask.useLevels = true;
        for (int level : levels) mask.levelMask.Add(level);
        return mask;
    }
};

TEST_F(LevelSelectionTest, HighlightOnSelectsTheLevelsOnly)
{
    sel_mask_type mask = MaskOf({3, 2});
    EXPECT_EQ(mask.levelMask.GetSize(), 2);
    // Rigwright's HighlightComponentLevels(levels, true).
    set_clr_sel_bits_all_sm(4, 0, 0, 0, &mask, true, false);
    const std::vector<int> expected = {2, 2, 2, 2, 3, 3, 3, 3, 3};
    EXPECT_EQ(SelectedLevels(), expected);
}

TEST_F(LevelSelectionTest, HighlightOffClearsTheSelection)
{
    sel_mask_type on = MaskOf({1, 4});
    set_clr_sel_bits_all_sm(4, 0, 0, 0, &on, true, false);
    ASSERT_EQ(SelectedLevels().size(), 10u);
    // An entity of another level selected meanwhile loses the selection too.
    CurrentPart().SetEntityBits(OnLevel(CurrentPart(), 3)[0], 1 | 4);
    // HighlightComponentLevels(levels, false).
    set_clr_sel_bits_all_sm(0, 4, 4, 0, &on, true, false);
    EXPECT_TRUE(SelectedLevels().empty());
    for (const Entity& e : CurrentPart().Entities()) EXPECT_EQ(e.bits, SEL_BIT_PART);
}

TEST_F(LevelSelectionTest, HiddenLevelsAreSelectedByLevelToo)
{
    // Rigwright hides a level shared with another component before colouring:
    // the colouring reaches it all the same (visibleOnly is false).
    sel_mask_type mask = MaskOf({10});
    set_clr_sel_bits_all_sm(4, 0, 0, 0, mask, true, false);
    EXPECT_EQ(SelectedLevels(), std::vector<int>{10});
    // With visibleOnly the hidden level is left alone.
    set_clr_sel_bits_all(0, 4, 4, 0, kPluginMask, false, false);
    set_clr_sel_bits_all_sm(4, 0, 0, 0, mask, true, true);
    EXPECT_TRUE(SelectedLevels().empty());
}

TEST_F(LevelSelectionTest, EmptyLevelRestrictionMatchesNothing)
{
    sel_mask_type mask = MaskOf({});
    EXPECT_EQ(mask.levelMask.GetSize(), 0);
    EXPECT_EQ(set_clr_sel_bits_all_sm(4, 0, 0, 1, &mask, false, false), 0);
    EXPECT_TRUE(SelectedLevels().empty());
}

TEST_F(LevelSelectionTest, ClearedMaskHasNoLevelRestriction)
{
    sel_mask_type mask = MaskOf({2});
    mask.Clear();
    EXPECT_FALSE(mask.useLevels);
    EXPECT_EQ(mask.levelMask.GetSize(), 0);
    EXPECT_EQ(set_clr_sel_bits_all_sm(4, 0, 0, 1, &mask, false, false), static_cast<long>(CurrentPart().Size()));
}

TEST_F(LevelSelectionTest, LevelMaskKeepsDistinctLevelsInOrder)
{
    LevelMask mask;
    for (int level : {7, 3, 7, 5}) mask.Add(level);
    EXPECT_EQ(mask.Levels(), (std::vector<int>{7, 3, 5}));
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_FALSE(mask.Contains(4));
}

TEST(LevelLookupTest, TableAndSortedAgree)
{
    const std::vector<int> levels = {-5, 0, 3, 1000};
    const LevelLookup small(levels);
    const LevelLookup wide({-5, 0, 3, 1000, 50000000});
    for (int level : {-6, -5, -1, 0, 1, 3, 4, 999, 1000, 1001}) {
        const bool in = std::find(levels.begin(), levels.end(), level) != levels.end();
        EXPECT_EQ(small.Contains(level), in) << level;
        EXPECT_EQ(wide.Contains(level), in) << level;
    }
    EXPECT_TRUE(wide.Contains(50000000));
    EXPECT_FALSE(wide.Contains(49999999));
}

} // namespace

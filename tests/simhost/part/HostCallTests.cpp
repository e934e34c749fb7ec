// The host calls of the part as the plug-ins make them: geometry selection and
// iteration, the merge and placement step by step, undo, translation, host
// commands, machine groups, planes, part names and the bounding box.
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "PartTestSupport.h"

namespace {

// Carried unchanged as the kind mask in every reproduced plug-in call. Only its role is relied on,
// not its bits.
constexpr long kPluginMask = 0x19058F;
constexpr long kSelectMask = 0x1F1FFF;

// --- selection and iteration -------------------------------------------------------

class SelectTest : public CurrentPartTest {
protected:
    void SetUp() override
    {
        CurrentPartTest::SetUp();
        LoadCurrent("vice.kpart");
    }
    // Rigwright's SelectComponentGeometry, steps 1, 5 and 6: the levels of the
    // selected entities, in the order first met.
    static std::optional<std::vector<int>> CaptureLevels()
    {
        // select_ents returns 0 on success and sets ok. A nonzero return or ok false counts as a
        // cancel and gives nullopt, which the tests tell apart from an empty selection.
        ent e{};
        DB_LIST_ENT* iterator = db_start;
        DB_LIST_ENT* second = nullptr;
        bool ok = false;
        if (select_ents(WIDE("Select"), kSelectMask, &ok, 0, nullptr, nullptr, true) != 0 || !ok) return std::nullopt;
        LevelMask levels;
        // Walks the whole database from db_start, not the chooser's list, so levels come in
        // database order. LevelMask keeps each level once.
        get_ent(&iterator, &second, &e, 4, kSelectMask, &ok);
        while (ok) {
            levels.Add(e.level);
            get_ent(&iterator, &second, &e, 4, kSelectMask, &ok);
        }
        return levels.Levels();
    }
};

// The choice comes in the order 4, 2, 4, 3, yet the result is 2, 3, 4, with the two plates on
// level 4 counted once. All four chosen entities are marked selected.
TEST_F(SelectTest, LevelsComeInDatabaseOrder)
{
    const Part& part = CurrentPart();
    // Chosen in the order: a plate, a fixed-jaw line, a plate, a moving-jaw line.
    const std::vector<std::size_t> chosen = {OnLevel(part, 4)[0], OnLevel(part, 2)[1], OnLevel(part, 4)[2],
                                             OnLevel(part, 3)[0]};
    CString prompt;
    SetEntityChooser([&](const Part&, const CString& text) {
        prompt = text;
        return std::optional<std::vector<std::size_t>>(chosen);
    });
    const auto levels = CaptureLevels();
    ASSERT_TRUE(levels);
    EXPECT_EQ(*levels, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(prompt, CString(WIDE("Select")));
    EXPECT_EQ(part.CountWithBits(SEL_BIT_SELECTED), 4u);
}

// The level-10 entity is hidden, so only level 1 comes through. Once level 1 is hidden as well,
// the call still succeeds but with an empty list, not nullopt.
TEST_F(SelectTest, HiddenLevelsCannotBeSelected)
{
    const Part& part = CurrentPart();
    SetEntityChooser([&](const Part&, const CString&) {
        return std::optional<std::vector<std::size_t>>(
            std::vector<std::size_t>{OnLevel(part, 10)[0], OnLevel(part, 1)[0]});
    });
    EXPECT_EQ(CaptureLevels(), std::optional<std::vector<int>>(std::vector<int>{1}));
    set_level_visible(1, false);
    EXPECT_EQ(CaptureLevels(), std::optional<std::vector<int>>(std::vector<int>{}));
}

TEST_F(SelectTest, NewChoiceReplacesTheSelection)
{
    Part& part = CurrentPart();
    // Entities are selected before the choice, so the result {2} shows that a new choice (argument
    // 0) replaces the earlier selection rather than adding to it.
    set_clr_sel_bits_all(4, 0, 0, 1, kPluginMask, false, false);
    SetEntityChooser([&](const Part&, const CString&) {
        return std::optional<std::vector<std::size_t>>(std::vector<std::size_t>{OnLevel(part, 2)[0]});
    });
    EXPECT_EQ(CaptureLevels(), std::optional<std::vector<int>>(std::vector<int>{2}));
}

// Entity 3 is selected beforehand. A chooser that answers nullopt, or no chooser at all, gives a
// nonzero return with ok false, and that selection is left as it was.
TEST_F(SelectTest, CancelChangesNothing)
{
    Part& part = CurrentPart();
    part.SetEntityBits(3, 1 | 4);
    SetEntityChooser([](const Part&, const CString&) { return std::optional<std::vector<std::size_t>>(); });
    bool ok = true;
    EXPECT_NE(select_ents(WIDE("Select"), kSelectMask, &ok, 0, nullptr, nullptr, true), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(part.CountWithBits(SEL_BIT_SELECTED), 1u);
    // Without an answer at all it is cancelled as well.
    SetEntityChooser(nullptr);
    ok = true;
    EXPECT_NE(select_ents(WIDE("Select"), kSelectMask, &ok, 0, nullptr, nullptr, true), 0);
    EXPECT_FALSE(ok);
}

// One level-4 entity is selected beforehand, and the chooser offers a line and two arcs.
TEST_F(SelectTest, AddingRestrictingAndTakingTheFirst)
{
    Part& part = CurrentPart();
    const std::vector<std::size_t> chosen = {OnLevel(part, 3)[4], OnLevel(part, 2)[0], OnLevel(part, 1)[4]};
    SetEntityChooser([&](const Part&, const CString&) { return std::optional<std::vector<std::size_t>>(chosen); });
    part.SetEntityBits(OnLevel(part, 4)[0], 1 | 4);
    bool ok = false;
    ent first{};
    // Added to the selection, arcs only: the handle arc (level 3) and the hole (level 1).
    ASSERT_EQ(select_ents(WIDE("Select"), A_ID, &ok, 1, nullptr, &first, true), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(first.level, 3);
    EXPECT_EQ(first.id, A_ID);
    EXPECT_EQ(part.CountWithBits(SEL_BIT_SELECTED), 3u);
    // A mask restricted to level 2, starting afresh: only the fixed-jaw line.
    sel_mask_type mask;
    mask.Clear();
    mask.useLevels = true;
    mask.levelMask.Add(2);
    // Add mode 0 clears the earlier selection, and the level mask leaves only the level-2 line of
    // the choice.
    ASSERT_EQ(select_ents(WIDE("Select"), kSelectMask, &ok, 0, &mask, &first, true), 0);
    EXPECT_EQ(part.CountWithBits(SEL_BIT_SELECTED), 1u);
    EXPECT_EQ(first.level, 2);
    // One entity only: the first chosen.
    ASSERT_EQ(select_ents(WIDE("Select"), kSelectMask, &ok, 0, nullptr, nullptr, false), 0);
    EXPECT_EQ(part.CountWithBits(SEL_BIT_SELECTED), 1u);
    EXPECT_TRUE(part.At(chosen[0]).bits & SEL_BIT_SELECTED);
}

// With the arc mask, the walk returns only the two arcs. After the last one the iterator is
// nullptr, and a further call just sets ok false.
TEST_F(SelectTest, IterationSkipsKindsOutsideTheMask)
{
    set_clr_sel_bits_all(4, 0, 0, 1, kPluginMask, false, false);
    DB_LIST_ENT* iterator = db_start;
    DB_LIST_ENT* previous = nullptr;
    ent e{};
    bool ok = false;
    std::vector<std::uint32_t> kinds;
    for (get_ent(&iterator, &previous, &e, 4, A_ID, &ok); ok; get_ent(&iterator, &previous, &e, 4, A_ID, &ok))
        kinds.push_back(e.id);
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{A_ID, A_ID}));
    EXPECT_EQ(iterator, nullptr);
    // A finished iterator finds nothing more.
    get_ent(&iterator, &previous, &e, 4, A_ID, &ok);
    EXPECT_FALSE(ok);
}

// previous is left pointing at the list entry of the entity just returned, here position 4. The
// record carries both the selection bits (sel 5) and the arc geometry.
TEST_F(SelectTest, EntityRecordCarriesTheGeometry)
{
    set_clr_sel_bits_all(4, 0, 0, 1, kPluginMask, false, false);
    DB_LIST_ENT* iterator = db_start;
    DB_LIST_ENT* previous = nullptr;
    ent e{};
    bool ok = false;
    get_ent(&iterator, &previous, &e, 4, A_ID, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(e.level, 1);
    EXPECT_EQ(e.color, 7);
    EXPECT_EQ(e.sel, 5u);
    EXPECT_EQ(e.u.arc.centre, (p_3d{80, 0, 0}));
    EXPECT_EQ(e.u.arc.radius, 10);
    EXPECT_EQ(e.u.arc.sweep, 360);
    EXPECT_EQ(previous->position, 4u);
}

// With no picker answering, ok is false and the point is left untouched. A picker's answer is
// written into the point, and how is set to 1.
TEST_F(SelectTest, PointPickingIsAnswered)
{
    p_3d point{1, 1, 1};
    unsigned char how = 0;
    bool ok = true;
    point_proc(WIDE("Pick"), &how, &point, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(point, (p_3d{1, 1, 1}));
    SetPointPicker([](const Part&, const CString&) { return std::optional<p_3d>(p_3d{12.5, -3, 0}); });
    point_proc(WIDE("Pick"), &how, &point, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(how, 1);
    EXPECT_EQ(point, (p_3d{12.5, -3, 0}));
}

// UpdateLevelsManagerAndCounts fills the per-level counts. They sum to 20, the vice's size, and
// include the hidden level 10.
TEST_F(SelectTest, LevelCounts)
{
    UpdateLevelsManagerAndCounts();
    const auto& levels = CurrentPart().Levels();
    EXPECT_EQ(levels.at(1).count, 6u);
    EXPECT_EQ(levels.at(2).count, 4u);
    EXPECT_EQ(levels.at(3).count, 5u);
    EXPECT_EQ(levels.at(4).count, 4u);
    EXPECT_EQ(levels.at(10).count, 1u);
    EXPECT_FALSE(levels.at(10).visible);
    EXPECT_EQ(levels.at(2).name, CString(WIDE("Fixed jaw")));
}

// --- the merge and placement --------------------------------------------------------

// Rigdrop's PlaceFixture with one component per entry of `components` (its
// levels, source and target points), as the plug-in calls the host.
bool PlaceFixture(const CString& partFile,
                  const std::vector<std::pair<std::vector<int>, std::pair<p_3d, p_3d>>>& components, short view)
{
    // The whole placement is one undo transaction, committed even when the merge fails, so the
    // tagging done before the merge still forms a step.
    UndoTransStart();
    // Tags every existing entity with 1024 and clears its selection, for example bits 1|4|64
    // become 1|1024|64, so the moves below can leave the old geometry alone.
    set_clr_sel_bits_all(1024, 4, 4, 1, kPluginMask, false, false);
    const bool merged = DoFileOpen(partFile, true, false, 2, true, nullptr, nullptr);
    if (merged) {
        for (const auto& [levels, points] : components) {
            for (int level : levels) set_level_visible(level, true);
            sel_mask_type mask;
            mask.Clear();
            mask.useLevels = true;
            for (int level : levels) mask.levelMask.Add(level);
            // Selects everything on the component's levels, old entities included. An empty level
            // list skips this step, so that component selects nothing.
            if (mask.levelMask.GetSize() > 0) set_clr_sel_bits_all_sm(4, 0, 0, 1, mask, false, false);
            // Clears the selection again on the tagged old entities, so only merged geometry
            // moves.
            set_clr_sel_bits_all(0, 4, 0, 1024, kPluginMask, false, false);
            bool result = false;
            translate_silent(nullptr, true, 0, points.first, points.second, 1, view, &result);
            // Clears bits 4 and 8 on the moved entities, so the next component starts from an
            // empty selection.
            set_clr_sel_bits_all(0, 12, 12, 4, kPluginMask, false, false);
        }
        // One rebuild for the whole placement, not one per component.
        rebuild_graphics();
    }
    UndoTransCommit();
    return merged;
}

class MergeTest : public CurrentPartTest {
protected:
    void SetUp() override
    {
        CurrentPartTest::SetUp();
        LoadCurrent("workpiece.kpart");
        // The workpiece has geometry on level 2 as well, which must not move.
        CurrentPart().AddLine(2, 1, {0, 0, 0}, {1, 1, 1});
        m_before = CurrentPart();
    }
    Part m_before;
};

// The merge adds the vice's 20 entities. The old ones keep their other bits, here 64, and gain
// 1024. The new ones carry only SEL_BIT_PART and get distinct ids above the part's last id.
TEST_F(MergeTest, MergedEntitiesComeWithFreshBitsAndOldOnesAreTagged)
{
    Part& part = CurrentPart();
    part.SetEntityBits(0, 1 | 4 | 64);
    UndoTransStart();
    set_clr_sel_bits_all(1024, 4, 4, 1, kPluginMask, false, false);
    ASSERT_TRUE(DoFileOpen(SamplePart("vice.kpart"), true, false, 2, true, nullptr, nullptr));
    UndoTransCommit();
    ASSERT_EQ(part.Size(), m_before.Size() + 20);
    EXPECT_EQ(part.At(0).bits, 1u | 1024u | 64u);
    for (std::size_t i = 1; i < m_before.Size(); ++i) EXPECT_EQ(part.At(i).bits, 1u | 1024u) << i;
    std::vector<std::uint32_t> ids;
    for (std::size_t i = m_before.Size(); i < part.Size(); ++i) {
        EXPECT_EQ(part.At(i).bits, SEL_BIT_PART) << i;
        ids.push_back(part.At(i).id);
    }
    // Fresh, distinct numbers after the part's own.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_GT(ids.front(), m_before.At(m_before.Size() - 1).id);
    // The vice's hidden level came with it; the right-side view of its handle
    // is one of the part's views.
    EXPECT_FALSE(part.IsLevelVisible(10));
    // The merged entities keep their views, so the part gains the vice's right-side view.
    EXPECT_EQ(part.At(m_before.Size() + 14).view, VIEW_RIGHT);
}

// The component moves level 2 from (80, 0, 0) to (0, 0, 5), a shift of (-80, 0, 5). Six doubles
// from a onwards are compared byte for byte for each old entity, to prove nothing old moved.
TEST_F(MergeTest, OnlyMergedEntitiesOfTheComponentLevelsMove)
{
    Part& part = CurrentPart();
    const p_3d from{80, 0, 0};
    const p_3d to{0, 0, 5};
    ASSERT_TRUE(PlaceFixture(SamplePart("vice.kpart"), {{{2}, {from, to}}}, VIEW_TOP));
    const std::size_t n = m_before.Size();
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(std::memcmp(&part.At(i).a, &m_before.At(i).a, sizeof(double) * 6), 0)
            << "old entity " << i << " moved";
    Part vice;
    ASSERT_TRUE(vice.Load(SamplePart("vice.kpart")));
    for (std::size_t i = 0; i < vice.Size(); ++i) {
        const Entity& merged = part.At(n + i);
        const Entity& original = vice.At(i);
        const double dx = merged.level == 2 ? -80 : 0;
        const double dz = merged.level == 2 ? 5 : 0;
        EXPECT_EQ(merged.a[0], original.a[0] + dx) << i;
        EXPECT_EQ(merged.a[2], original.a[2] + dz) << i;
        if (merged.kind == L_ID) {
            EXPECT_EQ(merged.b[0], original.b[0] + dx) << i;
        }
        // After each component, no merged entity is left with bits 4 or 8.
        EXPECT_EQ(merged.bits & (4 | 8), 0u) << i;
    }
    EXPECT_EQ(part.LastTranslateView(), VIEW_TOP);
    EXPECT_EQ(part.rebuildCount, 1u);
}

// Three components, one of them with no levels, still make a single undo step. Undo restores the
// entities, the hidden level 2 and the view list.
TEST_F(MergeTest, UndoRestoresMergeAndMovesAsOneStep)
{
    Part& part = CurrentPart();
    part.SetLevelVisible(2, false);
    m_before = part;
    const std::size_t steps = part.UndoSteps();
    ASSERT_TRUE(PlaceFixture(
        SamplePart("vice.kpart"),
        {{{2, 4}, {{0, 0, 0}, {10, 20, 30}}}, {{3}, {{1, 2, 3}, {-4, 5, 0}}}, {{}, {{0, 0, 0}, {9, 9, 9}}}},
        VIEW_FRONT));
    EXPECT_EQ(part.UndoSteps(), steps + 1);
    EXPECT_TRUE(part.IsLevelVisible(2));
    ASSERT_TRUE(DoUndo());
    EXPECT_TRUE(SameEntities(part, m_before));
    EXPECT_TRUE(SameLevels(part, m_before));
    EXPECT_EQ(part.Views().size(), m_before.Views().size());
    EXPECT_FALSE(part.IsLevelVisible(2));
    EXPECT_EQ(part.UndoSteps(), steps);
    // The next merge numbers its entities as the first one did.
    ASSERT_TRUE(PlaceFixture(SamplePart("vice.kpart"), {}, VIEW_TOP));
    // The undo also restores the id counter, so the next merge starts again at the old last id +
    // 1.
    EXPECT_EQ(part.At(m_before.Size()).id, m_before.At(m_before.Size() - 1).id + 1);
}

// The file is missing, so nothing is merged or moved. The tagging before DoFileOpen still forms an
// undo step, and undoing it gives the original bits back.
TEST_F(MergeTest, MissingPartFileMergesNothing)
{
    Part& part = CurrentPart();
    const std::size_t steps = part.UndoSteps();
    EXPECT_FALSE(PlaceFixture(SamplePart("no-such-fixture.kpart"), {{{1}, {{0, 0, 0}, {1, 1, 1}}}}, VIEW_TOP));
    ASSERT_EQ(part.Size(), m_before.Size());
    for (std::size_t i = 0; i < part.Size(); ++i)
        EXPECT_EQ(std::memcmp(&part.At(i).a, &m_before.At(i).a, sizeof(double) * 6), 0);
    // The tagging happened (the plug-in asked for it); an undo takes it back.
    EXPECT_EQ(part.At(0).bits, 1u | 1024u);
    EXPECT_EQ(part.UndoSteps(), steps + 1);
    ASSERT_TRUE(DoUndo());
    EXPECT_TRUE(SameEntities(part, m_before));
}

TEST_F(MergeTest, UnreadableFileMergesNothing)
{
    // A valid save with a stray line appended. The load fails as a whole, and the current part is
    // left exactly as it was.
    TempFolder folder;
    const CString file = folder.File("broken.kpart");
    ASSERT_TRUE(m_before.Save(file));
    {
        std::FILE* f = std::fopen(ToUtf8(file).c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fputs("line 1 2 3\n", f);
        std::fclose(f);
    }
    EXPECT_FALSE(DoFileOpen(file, true, false, 2, true, nullptr, nullptr));
    EXPECT_TRUE(SameEntities(CurrentPart(), m_before));
}

TEST_F(MergeTest, DynamicTransformStartsWithTheMergedGeometry)
{
    Part& part = CurrentPart();
    ASSERT_TRUE(PlaceFixture(SamplePart("vice.kpart"), {{{1}, {{0, 0, 0}, {0, 0, 1}}}}, VIEW_TOP));
    // StartDynamicTransform's selection, then the command; the scenario answers
    // with a move of the selection.
    set_clr_sel_bits_all(4, 0, 0, 1, kPluginMask, false, false);
    set_clr_sel_bits_all(0, 4, 0, 1024, kPluginMask, false, false);
    SetCommandRunner([](Part& p, const CommandRecord& record) {
        return record.command == CString(WIDE("DynamicXform")) && p.TranslateSelected({0, 0, 0}, {0, 100, 0}, 1, 1) > 0;
    });
    EXPECT_TRUE(run_FT_command(WIDE("Mastercam"), WIDE("DynamicXform")));
    ASSERT_EQ(part.commands.size(), 1u);
    const CommandRecord& record = part.commands[0];
    EXPECT_EQ(record.application, CString(WIDE("Mastercam")));
    ASSERT_EQ(record.selected.size(), 20u);
    // The command record lists the ids of the selected entities in database order.
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(record.selected[i], part.At(m_before.Size() + i).id);
    // The runner moves the selection 100 in y: the first merged entity goes from -40 to 60, while
    // old entity 0 stays.
    EXPECT_EQ(part.At(m_before.Size()).a[1], -40 + 100);
    EXPECT_EQ(part.At(0).a[1], m_before.At(0).a[1]);
    // Without a runner the command is recorded and reports failure.
    SetCommandRunner(nullptr);
    EXPECT_FALSE(run_FT_command(WIDE("Mastercam"), WIDE("DynamicXform")));
    EXPECT_EQ(part.commands.size(), 2u);
}

// Nothing thrown leaves a host call: an answerer that throws counts as
// cancelled (false for a command), and the part keeps its selection.
TEST_F(SelectTest, WhatAnAnswererThrowsEndsTheCallAsCancelled)
{
    set_clr_sel_bits_all(4, 0, 0, 1, kPluginMask, false, false);
    const std::size_t selected = CurrentPart().CountWithBits(SEL_BIT_SELECTED);
    SetEntityChooser(
        [](const Part&, const CString&) -> std::optional<std::vector<std::size_t>> { throw std::bad_alloc(); });
    SetPointPicker([](const Part&, const CString&) -> std::optional<p_3d> { throw std::runtime_error("picker"); });
    SetCommandRunner([](Part&, const CommandRecord&) -> bool { throw 42; });

    bool ok = true;
    // A chooser that throws gives return 1 with ok false. A throwing picker leaves point and how
    // unchanged, and a throwing runner gives false. The selection count stays the same.
    EXPECT_EQ(select_ents(WIDE("Select"), kSelectMask, &ok, 0, nullptr, nullptr, true), 1);
    EXPECT_FALSE(ok);
    unsigned char how = 0;
    p_3d point{1, 2, 3};
    ok = true;
    point_proc(WIDE("Pick"), &how, &point, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(how, 0);
    EXPECT_EQ(point, (p_3d{1, 2, 3}));
    EXPECT_FALSE(run_FT_command(WIDE("Mastercam"), WIDE("DynamicXform")));
    EXPECT_EQ(CurrentPart().CountWithBits(SEL_BIT_SELECTED), selected);
}

// --- undo ---------------------------------------------------------------------------

TEST_F(CurrentPartTest, TerminatedTransactionLeavesNoStep)
{
    Part& part = CurrentPart();
    part.AddLine(1, 1, {0, 0, 0}, {1, 0, 0});
    set_clr_sel_bits_all(4, 0, 0, 1, kPluginMask, false, false);
    UndoTransStart();
    translate_silent(nullptr, true, 0, {0, 0, 0}, {5, 0, 0}, 1, 1, nullptr);
    UndoTransTerminate();
    EXPECT_EQ(part.UndoSteps(), 0u);
    EXPECT_EQ(part.At(0).a[0], 5);
    EXPECT_FALSE(DoUndo());
}

// The inner commit does not make a step, and DoUndo is refused while the outer transaction is
// open. In the second move the count 2 doubles the displacement, so y goes from 2 to 4. The single
// step undoes both moves and keeps the selection bits at 5.
TEST_F(CurrentPartTest, NestedTransactionsMakeOneStep)
{
    Part& part = CurrentPart();
    part.AddPoint(1, 1, {1, 2, 3});
    set_clr_sel_bits_all(4, 0, 0, 1, kPluginMask, false, false);
    UndoTransStart();
    UndoTransStart();
    translate_silent(nullptr, true, 0, {0, 0, 0}, {1, 0, 0}, 1, 1, nullptr);
    UndoTransCommit();
    EXPECT_FALSE(DoUndo()); // a transaction is still open
    translate_silent(nullptr, true, 0, {0, 0, 0}, {0, 1, 0}, 2, 1, nullptr);
    UndoTransCommit();
    EXPECT_EQ(part.UndoSteps(), 1u);
    EXPECT_EQ(part.At(0).a[0], 2);
    EXPECT_EQ(part.At(0).a[1], 4);
    ASSERT_TRUE(DoUndo());
    EXPECT_EQ(part.At(0).a[0], 1);
    EXPECT_EQ(part.At(0).a[1], 2);
    EXPECT_EQ(part.At(0).bits, 5u);
}

// Only entity 1 (bits 5) is selected. The shift (1, 2, 3) moves its start x from 0 to 1 and its
// end z from 0 to 3, and records view 5 as the last translate view.
TEST_F(CurrentPartTest, TranslationOutsideATransactionIsAStepOfItsOwn)
{
    Part& part = CurrentPart();
    part.AddLine(1, 1, {0, 0, 0}, {1, 0, 0});
    part.AddLine(1, 1, {0, 1, 0}, {1, 1, 0});
    part.SetEntityBits(1, 5);
    bool result = false;
    EXPECT_TRUE(translate_silent(nullptr, true, 0, {1, 1, 1}, {2, 3, 4}, 1, 5, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(part.At(0).a[0], 0);
    EXPECT_EQ(part.At(1).a[0], 1);
    EXPECT_EQ(part.At(1).b[2], 3);
    EXPECT_EQ(part.LastTranslateView(), 5);
    EXPECT_EQ(part.UndoSteps(), 1u);
    ASSERT_TRUE(DoUndo());
    EXPECT_EQ(part.At(1).a[0], 0);
    // Nothing selected: nothing moves, no step.
    part.SetEntityBits(1, 1);
    EXPECT_FALSE(translate_silent(nullptr, true, 0, {0, 0, 0}, {1, 0, 0}, 1, 1, &result));
    EXPECT_FALSE(result);
    EXPECT_EQ(part.UndoSteps(), 0u);
}

// Copy mode with 2 copies appends points at x 1 and x 2. The copies carry only SEL_BIT_PART and
// are not selected.
TEST_F(CurrentPartTest, TranslateCopiesAndSingleEntities)
{
    Part& part = CurrentPart();
    part.AddPoint(1, 1, {0, 0, 0});
    part.AddPoint(1, 1, {0, 0, 0});
    part.SetEntityBits(0, 5);
    EXPECT_TRUE(translate_silent(nullptr, false, 2, {0, 0, 0}, {1, 0, 0}, 1, 1, nullptr));
    ASSERT_EQ(part.Size(), 4u);
    EXPECT_EQ(part.At(2).a[0], 1);
    EXPECT_EQ(part.At(3).a[0], 2);
    EXPECT_EQ(part.At(3).bits, SEL_BIT_PART);
    // A list position moves that entity alone.
    DB_LIST_ENT* iterator = db_start;
    DB_LIST_ENT* previous = nullptr;
    ent e{};
    bool ok = false;
    get_ent(&iterator, &previous, &e, 0, P_ID, &ok);
    get_ent(&iterator, &previous, &e, 0, P_ID, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(translate_silent(previous, true, 0, {0, 0, 0}, {0, 0, 7}, 1, 1, nullptr));
    EXPECT_EQ(part.At(1).a[2], 7);
    EXPECT_EQ(part.At(0).a[2], 0);
}

// --- machine group, planes, names ----------------------------------------------------

TEST_F(CurrentPartTest, MachineGroupsOfTheWorkpiece)
{
    EXPECT_EQ(GroupsMachineGroup(nullptr), nullptr);
    LoadCurrent("workpiece.kpart");
    const op_group* group = GroupsMachineGroup(nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(CString(group->name), CString(WIDE("Mill block")));
    EXPECT_EQ(group->viewNo, VIEW_TOP);
    EXPECT_TRUE(SameMatrix(group->matrix, StandardViewMatrix(VIEW_TOP)));
    ASSERT_TRUE(group->hasStock);
    const StockInfo stock = group->stock; // copied out as one block
    EXPECT_EQ(stock.shape, STOCK_BLOCK);
    EXPECT_EQ(stock.size[0], 100);
    EXPECT_EQ(stock.size[1], 60);
    EXPECT_EQ(stock.size[2], 20);
    EXPECT_EQ(stock.origin, (p_3d{0, 0, 0}));
    EXPECT_EQ(stock.originPosition, 0);
    EXPECT_EQ(stock.view, VIEW_TOP);
    const op_group* round = GroupsMachineGroup(WIDE("Turn round"));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->stock.shape, STOCK_ROUND);
    EXPECT_EQ(round->stock.size[0], 40);
    EXPECT_EQ(round->stock.size[1], 80);
    EXPECT_EQ(GroupsMachineGroup(WIDE("Lathe")), nullptr);
    CurrentPart().SetCurrentGroupIndex(1);
    // The same pointer as the named lookup, so both lookups return the group stored in the part.
    EXPECT_EQ(GroupsMachineGroup(nullptr), round);
}

// Plane types 2 and 0 are saved as Plane values and restored after switching to view 7. An unknown
// view number or plane type is refused.
TEST_F(CurrentPartTest, ActivePlanesSaveAndRestore)
{
    LoadCurrent("workpiece.kpart");
    const Plane wcs = Planes.GetActivePlane(3);
    EXPECT_EQ(wcs.GetShortViewNo(true), VIEW_TOP);
    EXPECT_EQ(wcs.GetOriginInWorldCoordinates(), (p_3d{10, 20, 0}));
    // The thumbnail's save, switch and restore of plane types 2 and 0.
    const Plane gview = Planes.GetActivePlane(0);
    const Plane cplane = Planes.GetActivePlane(2);
    EXPECT_EQ(gview.GetShortViewNo(false), VIEW_ISO);
    ASSERT_TRUE(Planes.SetActivePlane(2, 7));
    ASSERT_TRUE(Planes.SetActivePlane(0, 7));
    EXPECT_EQ(Planes.GetActivePlane(2).GetShortViewNo(false), VIEW_ISO);
    ASSERT_TRUE(Planes.SetActivePlane(2, cplane));
    ASSERT_TRUE(Planes.SetActivePlane(0, gview));
    EXPECT_EQ(Planes.GetActivePlane(2).GetShortViewNo(false), VIEW_TOP);
    EXPECT_EQ(Planes.GetActivePlane(0).GetShortViewNo(false), VIEW_ISO);
    EXPECT_FALSE(Planes.SetActivePlane(2, 99));
    EXPECT_FALSE(Planes.SetActivePlane(7, 1));
    // A plane with an orientation of its own gets a view number.
    Matrix33 turned(StandardViewMatrix(VIEW_TOP));
    turned.RotateAboutAxis(2, 30);
    ASSERT_TRUE(Planes.SetActivePlane(3, Plane(0, turned.Get(), {1, 2, 3})));
    const short number = Planes.GetActivePlane(3).GetShortViewNo(false);
    EXPECT_GT(number, VIEW_STANDARD_COUNT);
    EXPECT_EQ(turned.GetViewNo(false), number);
}

// A non-merge open replaces the part (20 entities) and sets both geo_filename and the part name to
// the path.
TEST_F(CurrentPartTest, PartNameAndOpening)
{
    const CString path = SamplePart("vice.kpart");
    EXPECT_TRUE(CString(mc_suffix) == CString(WIDE(".kpart")));
    ASSERT_TRUE(DoFileOpen(path, false, false, 2, true, nullptr, nullptr));
    EXPECT_EQ(CString(geo_filename), path);
    EXPECT_EQ(CurrentPart().name, path);
    EXPECT_EQ(CurrentPart().Size(), 20u);
    const CString other(WIDE("C:\\parts\\other.kpart"));
    // Zero-filled first so that the copied name ends in a terminator. UpdateCurrentPartName then
    // copies geo_filename into the part name.
    std::fill(std::begin(geo_filename), std::end(geo_filename), XCHAR(0));
    std::copy(other.Str().begin(), other.Str().end(), geo_filename);
    UpdateCurrentPartName();
    EXPECT_EQ(CurrentPart().name, other);
    // Opening a missing file changes nothing.
    EXPECT_FALSE(DoFileOpen(WIDE("/no/such/dir/x.kpart"), false, false, 2, true, nullptr, nullptr));
    EXPECT_EQ(CurrentPart().Size(), 20u);
    EXPECT_EQ(CString(geo_filename), other);
}

// --- bounding box -------------------------------------------------------------------

BBOX_PARAMS ThumbnailParams()
{
    // Zeroes the whole block and sets three single bytes as the thumbnail call does. The tests
    // then change visibleOnly and allEntities by name.
    BBOX_PARAMS params;
    std::memset(&params, 0, sizeof params);
    reinterpret_cast<unsigned char*>(&params)[0] = 1;
    reinterpret_cast<unsigned char*>(&params)[3] = 1;
    reinterpret_cast<unsigned char*>(&params)[80] = 1;
    return params;
}

TEST_F(CurrentPartTest, BoundingBoxOfTheVisibleViceFromTheTop)
{
    LoadCurrent("vice.kpart");
    BBOX_PARAMS params = ThumbnailParams();
    double out[6] = {};
    // Wrapped in a transaction that is terminated, so the call leaves no undo step.
    UndoTransStart();
    ASSERT_TRUE(MakeBoundingBoxRectangular(&params, out, nullptr, 0, true));
    UndoTransTerminate();
    // Layout: min and max in pairs for view x, y and z, in the active graphics view.
    const double expected[6] = {0, 160, -40, 40, 0, 70};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], expected[i], 1e-9) << i;
    // The hidden construction line reaches x 200.
    params.visibleOnly = false;
    ASSERT_TRUE(MakeBoundingBoxRectangular(&params, out, nullptr, 0, true));
    EXPECT_NEAR(out[1], 200, 1e-9);
    // In the front view, view Y is world Z.
    ASSERT_TRUE(Planes.SetActivePlane(0, VIEW_FRONT));
    params.visibleOnly = true;
    ASSERT_TRUE(MakeBoundingBoxRectangular(&params, out, nullptr, 0, true));
    EXPECT_NEAR(out[2], 0, 1e-9);
    EXPECT_NEAR(out[3], 70, 1e-9);
}

// Each arc is sampled at 20001 angles in its own plane, using rows 0 and 1 of its view matrix, and
// the samples are mapped into the graphics view. The box must match them within 1e-4 and never lie
// inside any sample, including the arc with a negative sweep.
TEST_F(CurrentPartTest, BoundingBoxOfArcsMatchesSampledPoints)
{
    Part& part = CurrentPart();
    part.AddArc(1, 1, arc_3d{{10, 20, 30}, 5, 30, 100, VIEW_TOP});
    part.AddArc(1, 1, arc_3d{{-10, 0, 0}, 3, 350, -200, VIEW_RIGHT});
    part.AddArc(1, 1, arc_3d{{0, 5, -5}, 8, 0, 360, VIEW_ISO});
    part.AddArc(1, 1, arc_3d{{3, 3, 3}, 2, 300, 120, VIEW_FRONT});
    part.AddArc(1, 1, arc_3d{{1, -2, 0}, 4, 45, 180, VIEW_BACK});
    for (short view : {VIEW_TOP, VIEW_FRONT, VIEW_ISO, VIEW_LEFT}) {
        ASSERT_TRUE(Planes.SetActivePlane(0, view));
        BBOX_PARAMS params = ThumbnailParams();
        double out[6];
        ASSERT_TRUE(MakeBoundingBoxRectangular(&params, out, nullptr, 0, true));
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        const Matrix33 gview(StandardViewMatrix(view));
        for (std::size_t i = 0; i < part.Size(); ++i) {
            const ent e = part.GetEnt(i);
            const matrix_33 plane = StandardViewMatrix(e.u.arc.view);
            for (int k = 0; k <= 20000; ++k) {
                const double t = (e.u.arc.startAngle + e.u.arc.sweep * k / 20000.0) * 3.14159265358979323846 / 180;
                p_3d p = e.u.arc.centre;
                for (int c = 0; c < 3; ++c)
                    p[c] += e.u.arc.radius * (std::cos(t) * plane.m[0][c] + std::sin(t) * plane.m[1][c]);
                const p_3d v = gview.ToView(p);
                for (int c = 0; c < 3; ++c) {
                    lo[c] = std::min(lo[c], v[c]);
                    hi[c] = std::max(hi[c], v[c]);
                }
            }
        }
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(out[2 * c], lo[c], 1e-4) << "view " << view << " axis " << c;
            EXPECT_NEAR(out[2 * c + 1], hi[c], 1e-4) << "view " << view << " axis " << c;
            EXPECT_LE(out[2 * c], lo[c] + 1e-12);
            EXPECT_GE(out[2 * c + 1], hi[c] - 1e-12);
        }
    }
}

// With allEntities false, only the listed entries count. An empty list gives false and leaves out
// alone.
TEST_F(CurrentPartTest, BoundingBoxOfAListAndGrowing)
{
    Part& part = CurrentPart();
    part.AddPoint(1, 1, {1, 2, 3});
    part.AddPoint(1, 1, {-4, 5, 6});
    part.AddPoint(1, 1, {100, 100, 100});
    BBOX_PARAMS params = ThumbnailParams();
    params.allEntities = false;
    double out[6] = {0, 0, 0, 0, 0, 0};
    std::vector<DB_LIST_ENT*> list;
    EXPECT_FALSE(MakeBoundingBoxRectangular(&params, out, list.data(), list.size(), true));
    EXPECT_EQ(out[1], 0);
    DB_LIST_ENT* iterator = db_start;
    DB_LIST_ENT* previous = nullptr;
    ent e{};
    bool ok = false;
    // Takes the list entries of the first two points, so the one at (100, 100, 100) is left out of
    // the box: x -4..1 and z 3..6.
    for (int i = 0; i < 2; ++i) {
        get_ent(&iterator, &previous, &e, 0, P_ID, &ok);
        list.push_back(previous);
    }
    ASSERT_TRUE(MakeBoundingBoxRectangular(&params, out, list.data(), list.size(), true));
    EXPECT_EQ(out[0], -4);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[4], 3);
    EXPECT_EQ(out[5], 6);
    // Growing a box that already reaches further keeps its corners.
    out[1] = 50;
    ASSERT_TRUE(MakeBoundingBoxRectangular(&params, out, list.data(), list.size(), false));
    EXPECT_EQ(out[1], 50);
    EXPECT_EQ(out[0], -4);
}

} // namespace

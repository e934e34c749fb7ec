// Which fixtures the merge dialog's list shows, and where its selection goes.
#include "rigdrop/placement/ShownFixtures.h"

#include <gtest/gtest.h>

#include "framework/TextEncoding.h"

namespace {

// Each row's index in the returned vector is the fixture number that ShownFixtures returns and
// that the row tests use.
std::vector<ListedFixture> Library()
{
    // Folded names as the dialog folds them; holds as read for some stock.
    const struct {
        const char* folded;
        HoldState hold;
    } rows[] = {
        {"clamp m12", HoldState::doesNotHold}, {"sub plate", HoldState::unreadable},    {"vice 100", HoldState::holds},
        {"vice 150", HoldState::holds},        {"zero point vice", HoldState::unknown},
    };
    std::vector<ListedFixture> library;
    for (const auto& row : rows) library.push_back({FromUtf8(row.folded), FromUtf8(row.folded), row.hold});
    return library;
}

TEST(ShownFixtures, FilterAndHold)
{
    struct Case {
        const char* filter;
        bool onlyHolding;
        std::vector<int> shown;
    };
    // The filter matches anywhere in the folded name. With onlyHolding set, just fixtures 2 and 3,
    // the ones whose state is holds, remain. So "1" keeps 2 and 3 but not "clamp m12", which does
    // not hold.
    const Case cases[] = {
        {"", false, {0, 1, 2, 3, 4}}, {"vice", false, {2, 3, 4}}, // at the start and in the middle
        {"150", false, {3}},                                      // at the end
        {"e 1", false, {2, 3}},                                   // across a blank
        {"vices", false, {}},         {"", true, {2, 3}},         // neither unknown, unreadable nor not holding
        {"zero", true, {}},           {"1", true, {2, 3}},        {"m12", true, {}},
    };
    const std::vector<ListedFixture> library = Library();
    for (const Case& c : cases)
        EXPECT_EQ(ShownFixtures(library, FromUtf8(c.filter), c.onlyHolding), c.shown)
            << '"' << c.filter << "\" " << c.onlyHolding;
}

TEST(ShownFixtures, RowToSelectAfterTheListChanged)
{
    struct Case {
        const char* what;
        std::vector<int> before;
        int selectedRow;
        std::vector<int> after;
        int row;
    };
    // before and after list fixture numbers; selectedRow is a row in before. Example: row 2 of
    // {0,1,2,3} is fixture 2, which is row 0 of {2,3}. If the fixture is gone, row 0 is chosen, or
    // -1 when after is empty.
    const Case cases[] = {
        {"the selected fixture stays shown: its new row", {0, 1, 2, 3}, 2, {2, 3}, 0},
        {"still shown further down", {2, 3}, 1, {0, 1, 2, 3}, 3},
        {"it disappears: the first row", {0, 1, 2, 3}, 1, {2, 3}, 0},
        {"nothing shown any more", {0, 1}, 0, {}, -1},
        {"nothing was selected", {0, 1}, -1, {1}, 0},
        {"from an empty list", {}, -1, {4, 5}, 0},
        {"a row outside the old list counts as none", {0, 1}, 7, {0, 1}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RowToSelect(c.before, c.selectedRow, c.after), c.row) << c.what;
}

TEST(ShownFixtures, RowEditsFromOneListToAnother)
{
    using Kind = RowEdit::Kind;
    struct Case {
        const char* what;
        std::vector<int> before;
        std::vector<int> after;
        RowEdits plan;
    };
    // Edits are {kind, row, fixture} applied in order, each row counted in the list as left by the
    // edits before it. For {1,2,3} to {0,1,2,4}: inserting 0 at row 0 gives {0,1,2,3}, removing
    // row 3 gives {0,1,2}, and inserting 4 at row 3 gives {0,1,2,4}. Narrowing six rows to one
    // would take five removes, so a refill is planned instead.
    const Case cases[] = {
        {"nothing changes", {1, 2, 3}, {1, 2, 3}, {false, {}}},
        {"narrowed by a little: rows removed where they are",
         {0, 1, 2, 3, 4, 5},
         {0, 2, 3, 5},
         {false, {{Kind::remove, 1, 1}, {Kind::remove, 3, 4}}}},
        {"widened by a little: rows inserted where they belong",
         {0, 2, 3, 5},
         {0, 1, 2, 3, 4, 5},
         {false, {{Kind::insert, 1, 1}, {Kind::insert, 4, 4}}}},
        {"first and last rows",
         {1, 2, 3},
         {0, 1, 2, 4},
         {false, {{Kind::insert, 0, 0}, {Kind::remove, 3, 3}, {Kind::insert, 3, 4}}}},
        {"narrowed to a few: a refill takes fewer", {0, 1, 2, 3, 4, 5}, {4}, {true, {}}},
        {"emptied: a refill", {0, 1, 2}, {}, {true, {}}},
        {"from an empty list: rows inserted", {}, {0, 1}, {false, {{Kind::insert, 0, 0}, {Kind::insert, 1, 1}}}},
    };
    for (const Case& c : cases) {
        const RowEdits plan = PlanRowEdits(c.before, c.after);
        EXPECT_EQ(plan.refill, c.plan.refill) << c.what;
        EXPECT_EQ(plan.edits, c.plan.edits) << c.what;
    }
}

TEST(ShownFixtures, RowEditsLeaveTheListAsShown)
{
    // Every pair of subsets of five fixtures: applying the edits to the rows
    // before gives the rows after.
    for (unsigned from = 0; from < 32; ++from) {
        // The bits of from and to choose which of the fixtures 0 to 4 are in before and after,
        // covering all 32 by 32 pairs.
        for (unsigned to = 0; to < 32; ++to) {
            std::vector<int> before, after;
            for (int f = 0; f < 5; ++f) {
                if (from & (1u << f)) before.push_back(f);
                if (to & (1u << f)) after.push_back(f);
            }
            const RowEdits plan = PlanRowEdits(before, after);
            // A refill starts the list from after; otherwise the edits work on before.
            std::vector<int> rows = plan.refill ? after : before;
            for (const RowEdit& edit : plan.edits) {
                if (edit.kind == RowEdit::Kind::remove) {
                    // A remove must name the fixture that is actually at its row; at() turns a row
                    // outside the list into a failure instead of undefined access.
                    ASSERT_EQ(rows.at(static_cast<size_t>(edit.row)), edit.fixture);
                    rows.erase(rows.begin() + edit.row);
                } else {
                    rows.insert(rows.begin() + edit.row, edit.fixture);
                }
            }
            EXPECT_EQ(rows, after) << from << " -> " << to;
            // A plan without a refill must take no more edits than after.size() + 1, the cost this
            // check gives to a refill.
            EXPECT_LE(plan.refill ? after.size() + 1 : plan.edits.size(), after.size() + 1);
        }
    }
}

} // namespace

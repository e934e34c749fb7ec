// Which fixtures the merge dialog's list shows, and where its selection goes.
#include "rigdrop/placement/ShownFixtures.h"

#include <gtest/gtest.h>

#include "framework/TextEncoding.h"

namespace {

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

} // namespace

#pragma once
// Which of the library's fixtures the merge dialog's list shows, and which row
// is selected after the list changes. Portable: tested natively and used by
// the dialog.
#include <vector>

#include "framework/CString.h"

// What reading a fixture's record told about the current stock.
enum class HoldState {
    unknown,     // not read yet
    holds,       // its range holds the stock at some quarter turn
    doesNotHold, // it does not, or it has no range
    unreadable,  // its file could not be read
};

struct ListedFixture {
    CString name;       // the entry's text: the file's base name
    CString foldedName; // the name in one case, as the filter is compared
    HoldState hold = HoldState::unknown;
};

// The indices, in library order, of the fixtures whose folded name contains
// the folded filter anywhere (an empty filter: every one) and, with
// onlyHolding, that hold the stock.
std::vector<int> ShownFixtures(const std::vector<ListedFixture>& library, const CString& foldedFilter,
                               bool onlyHolding);

// The row to select once the list shows `after` instead of `before` (both
// indices into the library): the row of the fixture that was selected
// (selectedRow of `before`, -1 for none) when it is still shown, else the
// first row; -1 when the list is empty.
int RowToSelect(const std::vector<int>& before, int selectedRow, const std::vector<int>& after);

// One change to the list's rows: the row `row` is removed, or the fixture
// `fixture` (an index into the library) is inserted as row `row`. Rows count
// as the list stands when the change is made.
struct RowEdit {
    enum class Kind { remove, insert };
    Kind kind;
    int row;
    int fixture;

    friend bool operator==(const RowEdit&, const RowEdit&) = default;
};

// How the list goes from showing `before` to showing `after` (both in library
// order) with the fewest messages to the list box: the rows removed and
// inserted, in order, or, when emptying the list and filling it again takes
// fewer, a refill (`refill` true, no edits).
struct RowEdits {
    bool refill = false;
    std::vector<RowEdit> edits;
};
RowEdits PlanRowEdits(const std::vector<int>& before, const std::vector<int>& after);

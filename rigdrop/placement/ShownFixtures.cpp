/*
 * Filters the library into the list's rows, picks the row to select after a change, and plans the
 * list box edits from the old rows to the new. All three rely on row vectors of library indices in
 * ascending order, as ShownFixtures builds them: the binary search and the single merge walk
 * depend on it.
 */
#include "rigdrop/placement/ShownFixtures.h"

#include <algorithm>

std::vector<int> ShownFixtures(const std::vector<ListedFixture>& library, const CString& foldedFilter, bool onlyHolding)
{
    std::vector<int> shown;
    shown.reserve(library.size());
    for (size_t i = 0; i < library.size(); ++i) {
        const ListedFixture& fixture = library[i];
        if (onlyHolding && fixture.hold != HoldState::holds) continue;
        if (!foldedFilter.IsEmpty() && fixture.foldedName.Find(foldedFilter) < 0) continue;
        shown.push_back(static_cast<int>(i));
    }
    return shown;
}

int RowToSelect(const std::vector<int>& before, int selectedRow, const std::vector<int>& after)
{
    if (after.empty()) return -1;
    // A selection out of range, such as -1 for none, falls back to the first row.
    if (selectedRow < 0 || selectedRow >= static_cast<int>(before.size())) return 0;
    // Both lists are in library order.
    const auto kept = std::lower_bound(after.begin(), after.end(), before[selectedRow]);
    if (kept != after.end() && *kept == before[selectedRow]) return static_cast<int>(kept - after.begin());
    return 0;
}

RowEdits PlanRowEdits(const std::vector<int>& before, const std::vector<int>& after)
{
    RowEdits plan;
    size_t i = 0;
    size_t j = 0;
    int row = 0;
    // Both lists are in library order: one walk through them both.
    while (i < before.size() || j < after.size()) {
        if (i < before.size() && j < after.size() && before[i] == after[j]) {
            ++i, ++j, ++row;
        } else if (j == after.size() || (i < before.size() && before[i] < after[j])) {
            plan.edits.push_back({RowEdit::Kind::remove, row, before[i]});
            ++i;
        } else {
            plan.edits.push_back({RowEdit::Kind::insert, row, after[j]});
            ++j, ++row;
        }
    }
    // A refill: one message to empty the list, one per row to fill it.
    if (plan.edits.size() > after.size() + 1) return {true, {}};
    return plan;
}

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
    if (selectedRow < 0 || selectedRow >= static_cast<int>(before.size())) return 0;
    // Both lists are in library order.
    const auto kept = std::lower_bound(after.begin(), after.end(), before[selectedRow]);
    if (kept != after.end() && *kept == before[selectedRow]) return static_cast<int>(kept - after.begin());
    return 0;
}

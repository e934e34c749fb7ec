#pragma once
// The authoring dialog's rules that need no window: the new fixture, its title, the prompts'
// "%s", the change test and range rule of its value edits, and the collection
// of a component's levels from a selection. Portable, so that they are tested
// natively.
#include <cstdint>
#include <vector>

#include "framework/CString.h"
#include "library/Component.h"
#include "library/Fixture.h"

// The empty fixture of the new command: named "New Fixture", no part, no
// components, range 0 to 0. The Z offset, its lock and the reserved field
// stay as they are.
void ResetFixture(Fixture& fixture);

// "Korvo " + the first line of typeText (all of it when it has no line feed)
// + " - " + fixtureName.
CString MakeWindowTitle(const CString& typeText, const CString& fixtureName);

// text with every "%s" replaced by value (value itself is not searched again).
CString ReplacePlaceholder(const CString& text, const CString& value);

// Whether an edit's value differs from the one it held before the user's
// last change. Equal values are no change, unless one of them is not a number.
bool EditValueChanged(double value, double previous);

// Which end of the range the user just edited.
enum class RangeEnd { Min, Max };

// Keeps min <= max after the user edited one end: the other end follows the
// edited one. Returns whether the other end moved.
bool KeepRangeOrdered(double& min, double& max, RangeEnd edited);

// The distinct levels of a selection, in the order first met. nextLevel(level)
// gives the next selected entity's level and returns true, or returns false
// when there is none left.
template <class NextLevel>
std::vector<std::int32_t> CollectLevels(NextLevel nextLevel)
{
    Component collected;
    std::int32_t level = 0;
    while (nextLevel(level)) collected.AddLevel(level);
    return collected.levels;
}

#pragma once
// The Z offset a fixture brings, as the merge dialog shows and uses it.
// Portable: tested natively and in the plug-in.
#include "framework/CString.h"

// The Z offset field's limits, in the part's units.
constexpr double kLowestZOffset = -1000.0;
constexpr double kHighestZOffset = 1000.0;

// The value a stored Z offset becomes: brought to the nearer limit, or left
// as it is when it is not finite (such a fixture is never placed).
double ZOffsetToUse(double zOffset);

// Why a fixture with this Z offset cannot be placed, in one sentence naming
// the value, or empty when the offset is finite: "The fixture Vice has a Z
// offset that is not a number (nan); it cannot be placed."
CString NonFiniteZOffsetMessage(const CString& fixtureName, double zOffset);

#pragma once
// Whether a fixture can hold the stock of the current machine group: its
// range (rangeMin to rangeMax) is the stock width it can clamp. Portable:
// tested natively and used by the merge dialog.
#include "framework/CString.h"
#include "rigdrop/placement/StockTarget.h"

struct FixtureRange {
    double min = 0.0;
    double max = 0.0;
};

enum class HoldVerdict {
    holds,      // the width lies within the range, bounds included
    below,      // the width is smaller than the range's lower bound
    above,      // the width is larger than the range's upper bound
    noRange,    // the range is 0 to 0: none was recorded
    notANumber, // the range or the width is not finite: never holds
};

// The stock's width across a fixture turned by `rotation` quarter turns: its
// extent along the placement view's Y axis. Block stock: the Y size at 0 and
// 180 degrees, the X size at 90 and 270 (negative turns count as none);
// round stock: the diameter, whatever the turn.
double StockWidthAcross(const StockCopy& stock, int rotation);

HoldVerdict CheckHold(const FixtureRange& range, double width);

// Whether the fixture holds the stock at one of the four quarter turns at least.
bool HoldsAtSomeTurn(const FixtureRange& range, const StockCopy& stock);

// The merge dialog's line under the range, e.g. "Holds this stock: 60.000 is
// within 0.000 <---> 150.000" or "Does not hold this stock: 60.000 is below 80.000".
CString DescribeHold(const FixtureRange& range, double width);

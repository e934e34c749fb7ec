/*
 * Decides whether a fixture's range holds the current stock and words the verdict.
 * StockWidthAcross picks the stock size lying across the fixture at a turn, CheckHold compares it
 * with the range, HoldsAtSomeTurn tries each quarter turn for the list's filter, and DescribeHold
 * words the verdict for the line under the range.
 */
#include "rigdrop/placement/StockHold.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/TextEncoding.h"

namespace {

// Three decimals as the range is shown; "nan", "inf" and "-inf" alike on
// every platform's printf.
CString Length(double value)
{
    if (std::isnan(value)) return CString(WIDE("nan"));
    if (std::isinf(value)) return CString(value < 0 ? WIDE("-inf") : WIDE("inf"));
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return FromUtf8(text);
}

CString RangeText(const FixtureRange& range) { return Length(range.min) + WIDE(" <---> ") + Length(range.max); }

} // namespace

double StockWidthAcross(const StockCopy& stock, int rotation)
{
    // Round stock, shape 1, uses sx whatever the turn.
    if (stock.shape == 1) return std::fabs(stock.sx);
    // Rotation 3 is odd, so a block of sx 100 and sy 60 gives 100; rotation -1 counts as 0 and
    // gives 60.
    const bool quarterTurned = std::max(rotation, 0) % 2 == 1;
    return std::fabs(quarterTurned ? stock.sx : stock.sy);
}

HoldVerdict CheckHold(const FixtureRange& range, double width)
{
    // This is checked first because NaN fails every comparison below and would otherwise fall
    // through to holds.
    if (!std::isfinite(range.min) || !std::isfinite(range.max) || !std::isfinite(width)) return HoldVerdict::notANumber;
    // A 0-to-0 range counts as none recorded, even for a width of 0.
    if (range.min == 0.0 && range.max == 0.0) return HoldVerdict::noRange;
    if (width < range.min) return HoldVerdict::below;
    if (width > range.max) return HoldVerdict::above;
    return HoldVerdict::holds;
}

bool HoldsAtSomeTurn(const FixtureRange& range, const StockCopy& stock)
{
    for (int rotation = 0; rotation < 4; ++rotation)
        if (CheckHold(range, StockWidthAcross(stock, rotation)) == HoldVerdict::holds) return true;
    return false;
}

CString DescribeHold(const FixtureRange& range, double width)
{
    switch (CheckHold(range, width)) {
    case HoldVerdict::holds:
        return CString(WIDE("Holds this stock: ")) + Length(width) + WIDE(" is within ") + RangeText(range);
    case HoldVerdict::below:
        return CString(WIDE("Does not hold this stock: ")) + Length(width) + WIDE(" is below ") + Length(range.min);
    case HoldVerdict::above:
        return CString(WIDE("Does not hold this stock: ")) + Length(width) + WIDE(" is above ") + Length(range.max);
    case HoldVerdict::noRange: return CString(WIDE("No range recorded"));
    case HoldVerdict::notANumber: break;
    }
    // For notANumber, the width is named when it is not finite, otherwise the range.
    if (!std::isfinite(width))
        return CString(WIDE("Does not hold this stock: the stock's width is not a finite number (")) + Length(width) +
            WIDE(")");
    return CString(WIDE("Does not hold this stock: its range is not a finite number (")) + RangeText(range) + WIDE(")");
}

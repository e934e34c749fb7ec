/*
 * Turns a stored Z offset into the value the merge dialog uses, and gives the one-sentence reason
 * a non-finite offset cannot be placed; a finite offset gives an empty message.
 */
#include "rigdrop/placement/ZOffset.h"

#include <algorithm>
#include <cmath>

double ZOffsetToUse(double zOffset)
{
    // Returning early keeps inf and -inf as they are, where std::clamp would turn them into a
    // limit, so the message still sees them; for example, 1500 becomes 1000 and -2000 becomes
    // -1000.
    if (!std::isfinite(zOffset)) return zOffset;
    return std::clamp(zOffset, kLowestZOffset, kHighestZOffset);
}

CString NonFiniteZOffsetMessage(const CString& fixtureName, double zOffset)
{
    if (std::isfinite(zOffset)) return {};
    const CString value = std::isnan(zOffset) ? CString(WIDE("that is not a number (nan)"))
        : zOffset < 0                         ? CString(WIDE("that is infinite (-inf)"))
                                              : CString(WIDE("that is infinite (inf)"));
    // Placing it would move every merged entity to NaN or infinite coordinates.
    return CString(WIDE("The fixture ")) + fixtureName + WIDE(" has a Z offset ") + value +
        WIDE("; it cannot be placed.");
}

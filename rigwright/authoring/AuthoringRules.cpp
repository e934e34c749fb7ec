// The authoring dialog's window-free rules (see AuthoringRules.h).
#include "rigwright/authoring/AuthoringRules.h"

void ResetFixture(Fixture& fixture)
{
    fixture.name = WIDE("New Fixture");
    fixture.partName.Empty();
    fixture.ClearComponents();
    fixture.rangeMax = 0.0;
    fixture.rangeMin = 0.0;
}

CString MakeWindowTitle(const CString& typeText, const CString& fixtureName)
{
    // For example, type text "Fixture\nsecond line" and name "vise" give "Korvo Fixture - vise".
    // Without a line feed the whole type text is used.
    const int lineFeed = typeText.Find(static_cast<XCHAR>(10));
    const CString firstLine = lineFeed < 0 ? typeText : typeText.Left(lineFeed);
    return CString(WIDE("Korvo ")) + firstLine + WIDE(" - ") + fixtureName;
}

CString ReplacePlaceholder(const CString& text, const CString& value)
{
    static const CString placeholder(WIDE("%s"));
    CString result;
    int from = 0;
    // Each "%s" is replaced from left to right and the inserted value is never searched again. So
    // "Save %s?" with "vise" gives "Save vise?", and text without "%s" comes back unchanged.
    for (int at = text.Find(placeholder, from); at >= 0; at = text.Find(placeholder, from)) {
        result += text.Mid(from, at - from);
        result += value;
        from = at + placeholder.GetLength();
    }
    result += text.Mid(from);
    return result;
}

bool EditValueChanged(double value, double previous)
{
    // A NaN equals nothing, itself included.
    return value != previous;
}

bool KeepRangeOrdered(double& min, double& max, RangeEnd edited)
{
    // A NaN fails the comparison, so nothing changes. Otherwise the end not edited follows the
    // edited one: min 5, max 3 with Min edited gives max 5 and true.
    if (!(min > max)) return false;
    if (edited == RangeEnd::Min)
        max = min;
    else
        min = max;
    return true;
}

#include "rigdrop/placement/PartName.h"

#include "library/DeviceName.h"

bool IsPlainPartName(const CString& partName)
{
    const int length = partName.GetLength();
    if (length == 0) return false;
    for (int i = 0; i < length; ++i) {
        const auto unit = static_cast<unsigned>(partName[i]);
        if (unit == u'\\' || unit == u'/' || unit == u':') return false;
        if (unit < 0x20 || unit == 0x7F) return false;
    }
    // "." and ".." name the parts directory itself and its parent.
    if (partName[0] == u'.' && (length == 1 || (length == 2 && partName[1] == u'.'))) return false;
    // Opening a device such as COM1 would block the host's thread.
    return !IsWindowsDeviceName(partName);
}

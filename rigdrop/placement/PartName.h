#pragma once
// Whether a fixture's part name is a plain base name that stays inside the
// parts directory. The merge builds the part file's path as
//     parts directory + "\" + partName + part-file suffix
// so a part name that carries a folder, a drive or a "..", taken from a
// damaged or foreign fixture file, would merge a file from anywhere on the
// machine. Portable: the same check natively and in the plug-in.
#include "framework/CString.h"

// True when partName can be joined to the parts directory as it stands: it is
// not empty and holds no backslash, no slash, no colon (drive letters and
// alternate streams) and no control character, it is not "." or "..", and it
// is no Windows device name ("COM1", "aux", "NUL.txt": see DeviceName.h).
// Names such as "Vice 6.5" or "..vice" are plain; "..", "..\vice", "C:vice",
// "\\server\share\vice" and "/tmp/vice" are not.
bool IsPlainPartName(const CString& partName);

#pragma once
// Windows device names. Opening "COM1", "aux.smk" or "NUL . txt" in any folder
// opens the device instead of a file, and a read from a serial port or the
// console blocks the thread that asked. Portable: the plug-ins and smk ask
// the same question natively and under Windows.
#include "framework/CString.h"

// True when Windows takes the file name for a device: CON, PRN, AUX, NUL,
// COM0 to COM9, LPT0 to LPT9 (also with a superscript 1, 2 or 3 for the
// digit), CONIN$ or CONOUT$, in any letter case, alone or with blanks around,
// trailing dots or an extension ("com1", "Aux.smk", "NUL .txt", "con...").
// "CONSOLE", "COM10" and "xAUX" are ordinary names.
bool IsWindowsDeviceName(const CString& fileName);

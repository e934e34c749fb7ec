// The part name of a fixture must stay inside the parts directory.
#include "rigdrop/placement/PartName.h"

#include <gtest/gtest.h>

#include "framework/TextEncoding.h"

namespace {

// plain is what IsPlainPartName must return for name, and why is printed when a case fails.
struct NameCase {
    CString name;
    bool plain;
    const char* why;
};

// Only single names within the folder pass. Steps up or down, absolute or drive-relative paths,
// streams, control characters and Windows device names are rejected, even with extensions,
// trailing dots or blanks, or a leading blank. Near misses such as COM10 or CONSOLE pass. The
// null-character case is built with an explicit length of 5, so the embedded null stays in the
// CString.
const NameCase kNames[] = {
    // Base names.
    {WIDE("vice-150"), true, "a base name"},
    {WIDE("Vice 150"), true, "a blank inside"},
    {WIDE("Vice 6.5"), true, "a dot inside the name is no extension to us"},
    {WIDE("..vice"), true, "starts with dots, but is no step up"},
    {WIDE("vice.."), true, "ends with dots"},
    {WIDE("..."), true, "three dots are a name"},
    {WIDE("Spannpratze \u00fc\u00df"), true, "letters beyond ASCII"},
    {WIDE(" x "), true, "blanks around"},
    // The empty name, the folder and its parent.
    {CString(), false, "empty"},
    {WIDE("."), false, "the folder itself"},
    {WIDE(".."), false, "the parent folder"},
    // Folder steps.
    {WIDE("..\\vice"), false, "up and down again"},
    {WIDE("../vice"), false, "up, with a slash"},
    {WIDE("sub\\vice"), false, "into a subfolder"},
    {WIDE("sub/vice"), false, "into a subfolder, with a slash"},
    {WIDE("vice\\"), false, "a trailing backslash"},
    {WIDE("vice/"), false, "a trailing slash"},
    // Absolute paths.
    {WIDE("\\vice"), false, "the root of the current drive"},
    {WIDE("/tmp/vice"), false, "a Linux path"},
    {WIDE("C:\\parts\\vice"), false, "a full path"},
    {WIDE("C:vice"), false, "relative to drive C's current folder"},
    {WIDE("\\\\server\\share\\vice"), false, "a network share"},
    {WIDE("\\\\?\\C:\\vice"), false, "a long path"},
    {WIDE("vice:stream"), false, "an alternate data stream"},
    // Control characters.
    {WIDE("vice\t150"), false, "a tab"},
    {WIDE("vice\n"), false, "a line break"},
    {CString(WIDE("vi\0ce"), 5), false, "a null character"},
    {WIDE("vice\x7f"), false, "a delete character"},
    // Windows device names, whose opening blocks the host.
    {WIDE("CON"), false, "the console"},
    {WIDE("prn"), false, "the printer, lower case"},
    {WIDE("Aux"), false, "the auxiliary device, mixed case"},
    {WIDE("NUL"), false, "the null device"},
    {WIDE("COM0"), false, "serial port 0"},
    {WIDE("com1"), false, "serial port 1"},
    {WIDE("COM9"), false, "serial port 9"},
    {WIDE("LPT0"), false, "parallel port 0"},
    {WIDE("lpt5"), false, "parallel port 5"},
    {WIDE("LPT9"), false, "parallel port 9"},
    {WIDE("COM\u00b9"), false, "serial port with a superscript one"},
    {WIDE("CONIN$"), false, "the console's input"},
    {WIDE("conout$"), false, "the console's output"},
    {WIDE("COM1.kpart"), false, "a device with an extension"},
    {WIDE("aux.smk.txt"), false, "a device with two extensions"},
    {WIDE("NUL."), false, "a device with a trailing dot"},
    {WIDE("CON..."), false, "a device with trailing dots"},
    {WIDE("PRN "), false, "a device with a trailing blank"},
    {WIDE("nul . txt"), false, "blanks before the extension"},
    {WIDE("LPT1 . "), false, "blanks and a dot"},
    {WIDE(" AUX"), false, "a blank before, which some paths of Windows drop"},
    // Names that only look like devices.
    {WIDE("CONSOLE"), true, "longer than CON"},
    {WIDE("COM10"), true, "no port number 10"},
    {WIDE("COM"), true, "no port number"},
    {WIDE("LPTX"), true, "a letter for a number"},
    {WIDE("xAUX"), true, "a letter before"},
    {WIDE("AUX-vice"), true, "more after the name"},
    {WIDE("vice.aux"), true, "the extension is a device name"},
    {WIDE("CONIN"), true, "without the dollar"},
};

TEST(IsPlainPartName, TakesBaseNamesOnly)
{
    // The name is converted to UTF-8 for the failure message, so cases beyond ASCII still print
    // readably.
    for (const NameCase& c : kNames) EXPECT_EQ(IsPlainPartName(c.name), c.plain) << ToUtf8(c.name) << ": " << c.why;
}

} // namespace

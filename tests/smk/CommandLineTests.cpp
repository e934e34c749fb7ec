// Arguments and file names on their way through the command-line parser.
#include <gtest/gtest.h>

#include "tests/smk/SmkTestSupport.h"
#include "tools/smk/CommandLine.h"

using namespace smktest;

// Each case is checked in both directions, so ToWtf8 and FromWtf8 must reverse each other on every
// listed sequence, including the empty one.
TEST(Wtf8, CarriesEveryCodeUnitThere)
{
    struct Case {
        std::u16string units;
        std::string bytes;
    };
    const Case cases[] = {
        {u"", ""},
        {u"Vice 150.smk", "Vice 150.smk"},
        {u"\u00E4\u4E07", "\xC3\xA4\xE4\xB8\x87"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xD800", "\xED\xA0\x80"},
        {u"a\xDFFF", "a\xED\xBF\xBF"},
        {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWtf8(Units(c.units)), c.bytes);
        EXPECT_EQ(FromWtf8(c.bytes), Units(c.units));
    }
}

// Decoding never fails. Each bad sequence becomes replacement units, and each case fixes how many
// of them appear.
TEST(Wtf8, BytesThatAreNotWtf8BecomeReplacementCharacters)
{
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"\xFF", u"\xFFFD"},
        {"a\x80" "b", u"a\xFFFD" u"b"},
        {"\xC3", u"\xFFFD"},
        {"\xC0\xAF", u"\xFFFD\xFFFD"},  // overlong
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(FromWtf8(c.bytes), Units(c.units));
}

TEST(PathFromArgument, NamesTheFileThatTheArgumentNamed)
{
    // The folder and the file written into it are removed when the test ends.
    ScratchFolder folder;
    const std::u16string name = u"Spannpratze \u00E4 \xD83D\xDE00.smk";
    WriteText(folder / PathOf(name), "x");
#ifdef _WIN32
    // On Windows the folder part comes from the wide path through CString. Elsewhere the folder
    // path's own bytes are used. Both are joined to the encoded name.
    const std::string argument = ToWtf8(CString(folder.Path().wstring())) + "\\" + ToWtf8(Units(name));
#else
    const std::string argument = folder.Path().string() + "/" + ToWtf8(Units(name));
#endif
    // The argument passes if the returned path names the file on disk; the text of the path is not
    // compared.
    EXPECT_TRUE(std::filesystem::exists(PathFromArgument(argument))) << argument;
}

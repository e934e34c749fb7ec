/*
 * Tests CString's trimming, formatting, exact comparison and slicing, and the conversions between
 * UTF-16 code units and UTF-8, ANSI, WTF-8 and native path bytes. The tests differ in how invalid
 * input is handled. UTF-8 and WTF-8 decoding put replacement characters where bytes are bad.
 * Native paths keep each stray byte as a lone surrogate so that the bytes come back exactly.
 */
#include <gtest/gtest.h>

#include "framework/CString.h"
#include "framework/TextEncoding.h"
#include "tests/support/TestPrinting.h"

namespace {

// Copies each char16_t into the string as one code unit. Lone or reversed surrogates, which a
// decoder would reject, reach CString unchanged this way.
CString Units(const std::u16string& units) { return CString(CString::StringType(units.begin(), units.end())); }

} // namespace

TEST(String, TrimRemovesTheRuntimesWideWhiteSpaceOnly)
{
    struct Case {
        PCXSTR input;
        PCXSTR trimmed;
    };
    // Covers ASCII control white space, wider Unicode spaces and separators that the runtime's
    // wide classification counts, inner spaces that must stay, and all-space or empty input, which
    // trims to empty.
    const Case cases[] = {
        {WIDE("  Jaw  "), WIDE("Jaw")},
        {WIDE("\t\r\n\v\fJaw 2\r\n"), WIDE("Jaw 2")},
        {WIDE("\x00A0\x3000\x2002Jaw\x2028\x0085"), WIDE("Jaw")},
        {WIDE("\x200BJaw"), WIDE("\x200BJaw")}, // a zero-width space is not white space
        {WIDE("a  b"), WIDE("a  b")},
        {WIDE("   "), WIDE("")},
        {WIDE(""), WIDE("")},
    };
    for (const Case& c : cases) {
        CString text(c.input);
        // The value that Trim returns is what each case checks.
        EXPECT_EQ(text.Trim(), CString(c.trimmed));
    }
}

TEST(String, FormatsNumbers)
{
    CString text;
    text.Format(WIDE("Component %i"), 12);
    EXPECT_EQ(text, CString(WIDE("Component 12")));
    // %.3f gives -1.0005 as -1.000 and pads 150.0 to 150.000. The comparison fixes the exact text
    // that is produced.
    text.Format(WIDE("%.3f <---> %.3f"), -1.0005, 150.0);
    EXPECT_EQ(text, CString(WIDE("-1.000 <---> 150.000")));
}

TEST(String, ComparesCodeUnitsExactly)
{
    // Comparison goes unit by unit. Neither case nor a trailing space is ignored.
    EXPECT_NE(CString(WIDE("Vice")), CString(WIDE("vice")));
    EXPECT_NE(CString(WIDE("Vice")), CString(WIDE("Vice ")));
    EXPECT_EQ(CString(WIDE("Vice")) + WIDE(" 6.5"), CString(WIDE("Vice 6.5")));
}

TEST(String, SlicesLikeTheFramework)
{
    // Indices in "Vice 6.5.smk": the first '.' is at 6, the last '.' at 8 and "smk" at 9. Mid(5,
    // 3) takes "6.5", Mid past the end yields an empty string, and a missing character gives -1.
    CString text(WIDE("Vice 6.5.smk"));
    EXPECT_EQ(text.Left(4), CString(WIDE("Vice")));
    EXPECT_EQ(text.Mid(5), CString(WIDE("6.5.smk")));
    EXPECT_EQ(text.Mid(5, 3), CString(WIDE("6.5")));
    EXPECT_EQ(text.Mid(50), CString());
    EXPECT_EQ(text.Right(4), CString(WIDE(".smk")));
    EXPECT_EQ(text.ReverseFind(WIDE('.')), 8);
    EXPECT_EQ(text.Find(WIDE('.')), 6);
    EXPECT_EQ(text.Find(WIDE("smk")), 9);
    EXPECT_EQ(text.Find(WIDE('x')), -1);
}

TEST(TextEncoding, Utf8RoundTripsEveryPlane)
{
    // Four characters in 1 + 2 + 3 + 4 = 10 bytes.
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\xA7"; // A é € 🔧
    CString text = FromUtf8(utf8);
    // Five code units for four characters: the last character becomes the surrogate pair checked
    // at index 3 and 4.
    ASSERT_EQ(text.GetLength(), 5);
    EXPECT_EQ(text[1], 0xE9);
    EXPECT_EQ(text[2], 0x20AC);
    EXPECT_EQ(text[3], 0xD83D);
    EXPECT_EQ(text[4], 0xDD27);
    EXPECT_EQ(ToUtf8(text), utf8);
}

TEST(TextEncoding, InvalidInputBecomesReplacementCharacters)
{
    struct Case {
        std::string utf8;
        int replacements;
    };
    // In every case here, each byte of an invalid, cut-off, over-long, surrogate or out-of-range
    // sequence becomes its own U+FFFD. For example, the two-byte cut sequence gives 2.
    const Case cases[] = {
        {"\xFF", 1},
        {"\xC3", 1},             // cut short at the end
        {"\xE2\x82", 2},         // cut short at the end
        {"\xC0\xAF", 2},         // over-long form
        {"\xED\xA0\x80", 3},     // an encoded surrogate
        {"\xF4\x90\x80\x80", 4}, // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        CString text = FromUtf8(c.utf8);
        // On failure, the input's byte count is printed beside the mismatch.
        EXPECT_EQ(text.GetLength(), c.replacements) << c.utf8.size();
        for (int i = 0; i < text.GetLength(); ++i) EXPECT_EQ(text[i], 0xFFFD);
    }

    // A low surrogate with no high one before it has no UTF-8 form. ToUtf8 puts the replacement
    // character's three bytes in its place and keeps 'a' and 'b'.
    const XCHAR lone[] = {'a', 0xDC00, 'b', 0};
    EXPECT_EQ(ToUtf8(CString(lone)),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(TextEncoding, AnsiKeepsTheAsciiRange)
{
    std::string ascii;
    // Byte 0 is left out because it would end the string. So 1..0x7F give 127 units, each equal to
    // its byte.
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    CString text = FromAnsi(ascii);
    ASSERT_EQ(text.GetLength(), 0x7F);
    for (int c = 1; c < 0x80; ++c) EXPECT_EQ(text[c - 1], c);
}

TEST(Wtf8, CarriesEveryCodeUnitThere)
{
    struct Case {
        std::u16string units;
        std::string bytes;
    };
    // WTF-8 writes a proper pair as one 4-byte sequence, but a lone surrogate, or a low unit
    // before a high one, as separate 3-byte sequences. Each case decodes back to the same units.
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

TEST(Wtf8, BytesThatAreNotWtf8BecomeReplacementCharacters)
{
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    // These bytes are invalid in WTF-8 too. Each bad byte becomes one U+FFFD, while valid
    // neighbours such as 'a' and 'b' stay.
    const Case cases[] = {
        {"\xFF", u"\xFFFD"},
        {"a\x80"
         "b",
         u"a\xFFFD"
         u"b"},
        {"\xC3", u"\xFFFD"},
        {"\xC0\xAF", u"\xFFFD\xFFFD"},                     // overlong
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"}, // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(FromWtf8(c.bytes), Units(c.units));
}

TEST(NativePath, EveryByteStringSurvivesTheRoundTrip)
{
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    // Valid UTF-8 decodes as usual. Each byte outside a valid sequence becomes 0xDC00 plus the
    // byte, so 0xFF becomes 0xDCFF, and ToNativePath turns that unit back into the byte.
    const Case cases[] = {
        {"Vice 150.smk", u"Vice 150.smk"},
        {"\xC3\xA4\xF0\x9F\x98\x80", u"\u00E4\xD83D\xDE00"}, // valid UTF-8 reads as UTF-8
        {"a\xFF"
         "b",
         u"a\xDCFF"
         u"b"},                                  // a stray byte travels as a lone surrogate
        {"\xC3", u"\xDCC3"},                     // a cut sequence
        {"\xC0\xAF", u"\xDCC0\xDCAF"},           // overlong
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"}, // an encoded surrogate is no UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromNativePath(c.bytes), Units(c.units)) << c.bytes;
        // Converting back must give the original bytes exactly, valid or not.
        EXPECT_EQ(ToNativePath(FromNativePath(c.bytes)), c.bytes);
    }
    // Lone surrogates that no byte stands for cannot name a Linux file.
    EXPECT_EQ(ToNativePath(Units(u"a\xD800")), "a\xEF\xBF\xBD");
}

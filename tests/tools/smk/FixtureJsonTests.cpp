// smk dump: the JSON form of fixture files and its tokens.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "tests/tools/smk/SmkTestSupport.h"
#include "tools/smk/FixtureJson.h"
#include "tools/smk/JsonTokens.h"

using namespace smktest;

namespace {

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Bit-level view used to compare doubles where == would treat NaNs as unequal and both zeros as
// equal.
std::uint64_t BitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

} // namespace

TEST(FixtureJson, DumpsTheDocumentedFixtureWithoutComponents)
{
    // Pins the exact text of the dump: two-space indent, key order, a trailing newline, doubles
    // written with ".0", and an empty component list written as [].
    EXPECT_EQ(FixtureToJson(ReadStoredFixture(kFixtureAB)),
              "{\n"
              "  \"version\": 1,\n"
              "  \"name\": \"A\",\n"
              "  \"partName\": \"B\",\n"
              "  \"reserved\": 0,\n"
              "  \"zOffset\": 0.0,\n"
              "  \"zOffsetLocked\": false,\n"
              "  \"rangeMin\": 0.0,\n"
              "  \"rangeMax\": 0.0,\n"
              "  \"components\": []\n"
              "}\n");
}

TEST(FixtureJson, DumpsTheDocumentedComponent)
{
    EXPECT_EQ(FixtureToJson(ReadStoredFixture(FixtureABWith(kComponentC))),
              "{\n"
              "  \"version\": 1,\n"
              "  \"name\": \"A\",\n"
              "  \"partName\": \"B\",\n"
              "  \"reserved\": 0,\n"
              "  \"zOffset\": 0.0,\n"
              "  \"zOffsetLocked\": false,\n"
              "  \"rangeMin\": 0.0,\n"
              "  \"rangeMax\": 0.0,\n"
              "  \"components\": [\n"
              "    {\n"
              "      \"name\": \"C\",\n"
              "      \"placement\": 5,\n"
              "      \"x\": 1.0,\n"
              "      \"y\": 2.0,\n"
              "      \"levels\": [1, 2]\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

TEST(FixtureJson, DumpsEveryFieldInItsPlace)
{
    StoredFixture stored = SampleVice();
    stored.version = -7;
    stored.fixture.reserved = -123456;
    stored.fixture.zOffsetLocked = true;
    stored.fixture.rangeMin = 2.5;
    // Keeps only the first two components; the second then has its levels cleared, to show how an
    // empty list is dumped.
    stored.components.resize(2);
    stored.components[1].levels.clear();

    // ordered_json keeps keys in the order they appear in the text, so the key-order checks below
    // test the dump itself; plain json would sort them.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(FixtureToJson(stored));
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"version", "name", "partName", "reserved", "zOffset", "zOffsetLocked",
                                        "rangeMin", "rangeMax", "components"}));
    EXPECT_EQ(document["version"], -7);
    EXPECT_EQ(document["name"], "Vice 150");
    EXPECT_EQ(document["partName"], "vice-150");
    EXPECT_EQ(document["reserved"], -123456);
    EXPECT_EQ(document["zOffset"], -12.5);
    EXPECT_EQ(document["zOffsetLocked"], true);
    EXPECT_EQ(document["rangeMin"], 2.5);
    EXPECT_EQ(document["rangeMax"], 150.0);
    ASSERT_EQ(document["components"].size(), 2u);

    const auto& jaw = document["components"][1];
    std::vector<std::string> componentKeys;
    for (const auto& [key, value] : jaw.items()) componentKeys.push_back(key);
    EXPECT_EQ(componentKeys, (std::vector<std::string>{"name", "placement", "x", "y", "levels"}));
    EXPECT_EQ(jaw["name"], "Fixed jaw");
    EXPECT_EQ(jaw["placement"], 4);
    EXPECT_EQ(jaw["x"], -75.25);
    EXPECT_EQ(jaw["y"], 20.0);
    EXPECT_TRUE(jaw["levels"].is_array());
    EXPECT_TRUE(jaw["levels"].empty());
    EXPECT_EQ(document["components"][0]["levels"], nlohmann::ordered_json({10, 11}));
}

TEST(FixtureJson, VersionIsTheFirstInt32AsRead)
{
    for (std::int32_t version : {0, 1, 2, -1, std::numeric_limits<std::int32_t>::min()}) {
        Bytes bytes = kFixtureAB;
        // Overwrites the first four bytes, the version, in host byte order, and leaves the rest of
        // the example file as it was.
        std::memcpy(bytes.data(), &version, 4);
        StoredFixture stored = ReadStoredFixture(bytes);
        EXPECT_EQ(stored.version, version);
        EXPECT_NE(FixtureToJson(stored).find("\"version\": " + std::to_string(version) + ",\n"), std::string::npos);
        // Any int32 version, negative ones included, is written back unchanged.
        EXPECT_EQ(WriteStoredFixture(stored), bytes) << version;
    }
}

TEST(FixtureJson, NarrowStringsAreDumpedAsText)
{
    // Narrow strings carry their length in the first byte and no wide tag;
    // their bytes are in the ANSI code page.
    Bytes narrow = Hex("01 00 00 00 | 08 56 69 63 65 20 31 35 30 | 04 76 69 73 E9 | 00 00 00 00"
                       "| 00 00 00 00 00 00 00 00 | 00 | 00 00 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00"
                       "| 01 00 00 00 00 00 00 00 | 04 4A 61 77 31 | 05 00 00 00"
                       "| 00 00 00 00 00 00 F0 3F | 00 00 00 00 00 00 00 40 | 01 00 00 00 00 00 00 00 | 07 00 00 00");
    StoredFixture stored = ReadStoredFixture(narrow);
    std::string json = FixtureToJson(stored);
    EXPECT_NE(json.find("  \"name\": \"Vice 150\",\n"), std::string::npos) << json;
    // The narrow bytes are decoded through the ANSI code page; FromAnsi gives the expected text on
    // every platform. The check below assumes Windows-1252 for non-Windows builds.
    EXPECT_NE(json.find("  \"partName\": " + JsonString(FromAnsi("vis\xE9")) + ",\n"), std::string::npos) << json;
#ifndef _WIN32
    EXPECT_NE(json.find("  \"partName\": \"vis\xC3\xA9\",\n"), std::string::npos) << json; // Windows-1252
#endif
    EXPECT_NE(json.find("      \"name\": \"Jaw1\",\n"), std::string::npos) << json;
    EXPECT_NE(json.find("      \"levels\": [7]\n"), std::string::npos) << json;

    // Written back, the strings are wide and everything else is the same.
    Bytes wide = WriteStoredFixture(stored);
    EXPECT_EQ(wide.size(), narrow.size() + 3 * 3 + 8 + 4 + 4);
    // Reading the wide form gives an equal StoredFixture, so whether a string was stored narrow or
    // wide is not part of the value that is compared.
    EXPECT_EQ(ReadStoredFixture(wide), stored);
}

TEST(JsonDouble, WritesTheShortestTokenThatReadsBackAsADouble)
{
    struct Case {
        double value;
        const char* token;
    };
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {-12.5, "-12.5"},
        {150.0, "150.0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e21, "1e+21"},
        {1e308, "1e+308"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {-DBL_MAX, "-1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {FromBits(1), "5e-324"},
        {FromBits(0x000FFFFFFFFFFFFF), "2.225073858507201e-308"},
        {-FromBits(0x8000), "-1.61895e-319"},
        {HUGE_VAL, "\"Infinity\""},
        {-HUGE_VAL, "\"-Infinity\""},
        {FromBits(0x7FF8000000000000), "\"NaN\""},
        {FromBits(0xFFF8000000000000), "\"NaN(0xFFF8000000000000)\""},
        {FromBits(0x7FF0000000000001), "\"NaN(0x7FF0000000000001)\""},
        {FromBits(0x7FF8DEADBEEF0042), "\"NaN(0x7FF8DEADBEEF0042)\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonDouble(c.value), c.token) << std::hex << BitsOf(c.value);
    }
}

TEST(JsonDouble, EveryTokenReadsBackToTheSameBits)
{
    std::vector<std::uint64_t> patterns = {
        0x0000000000000000, 0x8000000000000000, 0x0000000000000001, 0x8000000000000001, 0x000FFFFFFFFFFFFF,
        0x0010000000000000, 0x7FEFFFFFFFFFFFFF, 0xFFEFFFFFFFFFFFFF, 0x7FF0000000000000, 0xFFF0000000000000,
        0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001, 0xFFFFFFFFFFFFFFFF, 0x3FF0000000000000,
        0x4340000000000001, 0x44B52D02C7E14AF6};
    // A fixed seed makes the random bit patterns the same on every run, so a failure can be
    // repeated.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) patterns.push_back(random());
    // The mask clears every exponent bit and keeps the sign and mantissa, which always gives a
    // zero or a subnormal.
    for (int i = 0; i < 2000; ++i) patterns.push_back(random() & 0x800FFFFFFFFFFFFF); // denormals

    for (std::uint64_t bits : patterns) {
        std::string token = JsonDouble(FromBits(bits));
        nlohmann::json parsed = nlohmann::json::parse(token);
        double back = 0;
        // String tokens are the special values and go through DoubleFromJsonString; anything else
        // has to be a floating-point number, never a JSON integer.
        if (parsed.is_string()) {
            auto special = DoubleFromJsonString(parsed.get<std::string>());
            ASSERT_TRUE(special.has_value()) << token;
            back = *special;
        } else {
            ASSERT_TRUE(parsed.is_number_float()) << token;
            back = parsed.get<double>();
        }
        ASSERT_EQ(BitsOf(back), bits) << token;
    }
}

TEST(JsonDouble, OnlyItsOwnStringsNameDoubles)
{
    // The refused forms cover wrong case, a leading sign, trailing space, a missing "0x", the
    // wrong number of hex digits, a non-hex digit and a missing ")". A pattern is also refused
    // when its bits are not a NaN.
    const char* refused[] = {"",
                             "nan",
                             "NAN",
                             "inf",
                             "infinity",
                             "+Infinity",
                             "Infinity ",
                             "1.5",
                             "NaN()",
                             "NaN(0x7FF800000000000)",
                             "NaN(0x7FF80000000000000)",
                             "NaN(7FF8000000000000)",
                             "NaN(0x7FF000000000000G)",
                             "NaN(0x7FF0000000000000)", // the bits of infinity
                             "NaN(0x3FF0000000000000)",
                             "NaN(0x7FF8000000000000"};
    for (const char* text : refused) EXPECT_FALSE(DoubleFromJsonString(text).has_value()) << text;
    // Lower-case hex digits are accepted when read, even though the dump writes upper case.
    EXPECT_EQ(BitsOf(*DoubleFromJsonString("NaN(0xfff8000000000001)")), 0xFFF8000000000001u);
}

TEST(JsonString, EscapesWhatJsonNeedsAndKeepsEveryCodeUnit)
{
    struct Case {
        std::u16string units;
        std::string token;
    };
    const Case cases[] = {
        {u"", "\"\""},
        {u"Vice 150", "\"Vice 150\""},
        {u"say \"hi\" \\ /", "\"say \\\"hi\\\" \\\\ /\""},
        {u"\t\n\r\b\f", "\"\\t\\n\\r\\b\\f\""},
        {std::u16string(u"\0\x01\x1F\x7F", 4), "\"\\u0000\\u0001\\u001F\x7F\""},
        {u"Spannbacke Gr\u00F6\u00DFe \u00C4",
         "\"Spannbacke Gr\xC3\xB6\xC3\x9F"
         "e \xC3\x84\""},
        {u"\u4E07\u529B", "\"\xE4\xB8\x87\xE5\x8A\x9B\""},
        {u"\xD83D\xDE00", "\"\xF0\x9F\x98\x80\""}, // outside the basic plane: one UTF-8 sequence
        {u"\xD800", "\"\\uD800\""},
        {u"a\xDC00", "\"a\\uDC00\""},
        {u"\xDE00\xD83D", "\"\\uDE00\\uD83D\""}, // a pair in the wrong order is two unpaired units
        {u"\xD83D\xD83D\xDE00", "\"\\uD83D\xF0\x9F\x98\x80\""},
        {u"\xDBFF\xDFFF", "\"\xF4\x8F\xBF\xBF\""},
        {u"\xFFFD\xFFFF", "\"\xEF\xBF\xBD\xEF\xBF\xBF\""},
    };
    for (const Case& c : cases) {
        // The failure message shows the input as UTF-8, so that a failing case can be read.
        EXPECT_EQ(JsonString(Units(c.units)), c.token) << ToUtf8(Units(c.units));
    }
}

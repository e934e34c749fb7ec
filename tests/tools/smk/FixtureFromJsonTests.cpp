// smk pack: reading the JSON form back, and dump followed by pack giving back
// the original bytes.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "tests/tools/smk/SmkTestSupport.h"
#include "tools/smk/FixtureFromJson.h"
#include "tools/smk/FixtureJson.h"
#include "tools/smk/JsonStrings.h"
#include "tools/smk/SmkError.h"

using namespace smktest;

namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Reinterprets the 64 bits as a double without conversion, so NaN payloads, signalling NaNs and
// negative zero can be built exactly as wanted.
double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Runs one full round trip: decodes the stored bytes, dumps them to JSON text, parses that text
// back and encodes it again. A test compares the result with the input bytes, so any field the
// JSON form loses or alters shows up as a byte difference.
Bytes PackOfDump(const Bytes& bytes)
{
    return WriteStoredFixture(FixtureFromJson(FixtureToJson(ReadStoredFixture(bytes))));
}

std::u16string Repeated(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

// One round-trip scenario: a label printed when the comparison fails, and an edit applied to a
// fresh copy of the sample before it is written.
struct EdgeCase {
    const char* what;
    std::function<void(StoredFixture&)> change;
};

// Every edit starts again from a fresh SampleVice, so the cases do not add up. Several edits index
// components up to [2], so they rely on the sample holding at least three components.
const EdgeCase kEdgeCases[] = {
    {"the sample vice", [](StoredFixture&) {}},
    {"no components", [](StoredFixture& s) { s.components.clear(); }},
    {"a component without levels", [](StoredFixture& s) { s.components[0].levels.clear(); }},
    {"other versions", [](StoredFixture& s) { s.version = kIntMin; }},
    {"a large version", [](StoredFixture& s) { s.version = kIntMax; }},
    {"extreme integers",
     [](StoredFixture& s) {
         // The int32 limits go into each kind of integer field: the fixture's reserved value,
         // placements and level lists.
         s.fixture.reserved = kIntMin;
         s.components[0].placement = kIntMax;
         s.components[1].placement = kIntMin;
         s.components[2].levels = {kIntMin, -1, 0, kIntMax};
     }},
    {"locked", [](StoredFixture& s) { s.fixture.zOffsetLocked = true; }},
    {"NaN, infinities and negative zero",
     [](StoredFixture& s) {
         // Non-finite values cannot be JSON numbers, so the dump has to carry them as strings;
         // this case checks that each comes back with the same bits.
         s.fixture.zOffset = std::numeric_limits<double>::quiet_NaN();
         s.fixture.rangeMin = -HUGE_VAL;
         s.fixture.rangeMax = HUGE_VAL;
         // Negative zero equals 0.0, so only a comparison of the bytes would notice a lost sign.
         s.components[0].x = -0.0;
         s.components[0].y = FromBits(0xFFF8000000000000); // the NaN that 0.0 / 0.0 gives on x86
     }},
    {"NaN payloads",
     [](StoredFixture& s) {
         s.fixture.zOffset = FromBits(0x7FF0000000000001); // signalling
         // All 64 bits set gives a negative NaN with every payload bit on; the dump has to keep
         // the whole pattern, not just "NaN".
         s.components[1].x = FromBits(0xFFFFFFFFFFFFFFFF);
         s.components[1].y = FromBits(0x7FF8000000C0FFEE);
     }},
    {"denormals and extremes",
     [](StoredFixture& s) {
         // The smallest positive subnormal; the next line negates the largest subnormal, since all
         // exponent bits are zero and all mantissa bits are one.
         s.fixture.zOffset = FromBits(1);
         s.fixture.rangeMin = -FromBits(0x000FFFFFFFFFFFFF);
         s.fixture.rangeMax = 1e308;
         s.components[0].x = DBL_MAX;
         s.components[0].y = -DBL_MAX;
         s.components[1].x = DBL_MIN;
         // The sum is not exactly 0.3, so reading it back only works if the dump writes enough
         // digits to pick out this exact double.
         s.components[1].y = 0.1 + 0.2;
     }},
    {"names outside ASCII",
     [](StoredFixture& s) {
         s.fixture.name = Units(u"Schraubstock Gr\u00F6\u00DFe 150 \u4E07\u529B");
         s.fixture.partName = Units(u"\xD83D\xDD27 wrench \xD83D\xDE00"); // outside the basic plane
         s.components[0].name = Units(u"Backe \u00E4\u00F6\u00FC \u20AC");
     }},
    {"unpaired surrogates",
     [](StoredFixture& s) {
         s.fixture.name = Units(u"\xD800");
         // The literal is split because a \x escape takes in every hex digit that follows, and 'b'
         // would otherwise become part of the code unit.
         s.fixture.partName = Units(u"a\xDC00"
                                    u"b");
         s.components[0].name = Units(u"\xDE00\xD83D");
         s.components[1].name = Units(u"x\xD83D");
         s.components[2].name = Units(u"\xDBFF\xDBFF\xDFFF");
     }},
    {"control characters, quotes and backslashes",
     [](StoredFixture& s) {
         // The explicit length keeps the leading NUL; built from a plain literal, the string would
         // end at the first \0.
         s.fixture.name = Units(std::u16string(u"\0tab\there\nnew \"q\" \\ /\x1F\x7F", 22));
         // The literal is split so that "\0" followed by "0" is not read as the single octal
         // escape \00. A NUL followed by a digit has the form the string table uses for its
         // placeholders, so this checks that a real name of that form is not confused with one.
         s.components[0].name = Units(std::u16string(u"\0"
                                                     u"0",
                                                     2)); // looks like a set-aside string
         s.components[1].name = Units(std::u16string(u"\0", 1));
     }},
    {"empty names",
     [](StoredFixture& s) {
         s.fixture.name = CString();
         s.fixture.partName = CString();
         s.components[0].name = CString();
     }},
    {"254, 255 and 300 characters",
     [](StoredFixture& s) {
         // Lengths on either side of 255, the largest count a single byte can hold, so both the
         // short and the longer length prefixes are covered.
         s.fixture.name = Units(Repeated(u'N', 300));
         s.fixture.partName = Units(Repeated(u'\u00E9', 255));
         s.components[0].name = Units(Repeated(u'c', 254));
     }},
    {"a name with the 32-bit length form", [](StoredFixture& s) { s.fixture.name = Units(Repeated(u'L', 70000)); }},
    {"many components",
     [](StoredFixture& s) {
         // 1500 components are added on top of the sample's own, with values that vary by index so
         // that each entry in the list differs.
         for (int i = 0; i < 1500; ++i)
             s.components.push_back(MakeComponent(Units(u"Clamp"), {i, i + 1, i}, i * 0.5, -i * 0.25, i % 12));
     }},
    {"repeated names and levels",
     [](StoredFixture& s) {
         // Equal names and repeated levels must be kept as they are, not merged or removed.
         s.components[1].name = s.components[0].name;
         s.components[2].levels = {3, 3, 3};
     }},
};

} // namespace

TEST(FixtureFromJson, PackOfDumpGivesBackTheOriginalBytes)
{
    // The label goes with each failure, so a broken case can be named even though all cases run in
    // one test.
    for (const EdgeCase& edge : kEdgeCases) {
        StoredFixture stored = SampleVice();
        edge.change(stored);
        Bytes bytes = WriteStoredFixture(stored);
        EXPECT_EQ(PackOfDump(bytes), bytes) << edge.what;
    }
}

TEST(FixtureFromJson, PackOfDumpGivesBackTheDocumentedExamples)
{
    // Round-trips the fixed example byte arrays from the support header, not just values built
    // through WriteStoredFixture.
    EXPECT_EQ(PackOfDump(kFixtureAB), kFixtureAB);
    EXPECT_EQ(PackOfDump(FixtureABWith(kComponentC)), FixtureABWith(kComponentC));
}

TEST(FixtureFromJson, WritesWhatTheLibraryWrites)
{
    // For a fixture that the component list can hold, the bytes are those of
    // Fixture::Serialize.
    StoredFixture stored = SampleVice();
    // A non-zero reserved value makes sure that field is really written, not just left zero on
    // both sides.
    stored.fixture.reserved = 99;
    Fixture whole = stored.fixture;
    // AddComponent can refuse a component, so the assertion stops the test before it compares
    // against an incomplete fixture.
    for (const Component& component : stored.components) ASSERT_TRUE(whole.AddComponent(component));
    CMemFile file;
    // The archive stores into the memory file; Close must come before file.Bytes() is read.
    CArchive ar(&file, CArchive::store, 4096);
    whole.Serialize(ar);
    ar.Close();
    EXPECT_EQ(WriteStoredFixture(stored), file.Bytes());
}

TEST(FixtureFromJson, ReadsAHandWrittenDocument)
{
    StoredFixture stored = FixtureFromJson(R"({
        "name": "Strap clamp", "partName": "strap-clamp",
        "reserved": 4, "zOffset": 3, "zOffsetLocked": true, "rangeMin": -1.5e1, "rangeMax": "Infinity",
        "components": [{"levels": [20, 21], "y": -2, "x": 0.25, "placement": 9, "name": "Strap \u00e4\ud83d\ude00"}]
    })");
    EXPECT_EQ(stored.version, 1); // left out: 1
    EXPECT_EQ(stored.fixture.name, Units(u"Strap clamp"));
    EXPECT_EQ(stored.fixture.partName, Units(u"strap-clamp"));
    EXPECT_EQ(stored.fixture.reserved, 4);
    EXPECT_EQ(stored.fixture.zOffset, 3.0);
    EXPECT_TRUE(stored.fixture.zOffsetLocked);
    EXPECT_EQ(stored.fixture.rangeMin, -15.0);
    EXPECT_EQ(stored.fixture.rangeMax, HUGE_VAL);
    // The parsed components go into stored.components, not into the Fixture's own component list,
    // which stays empty.
    EXPECT_TRUE(stored.fixture.Components().empty());
    ASSERT_EQ(stored.components.size(), 1u);
    EXPECT_EQ(stored.components[0].name, Units(u"Strap \u00E4\xD83D\xDE00"));
    EXPECT_EQ(stored.components[0].placement, 9);
    EXPECT_EQ(stored.components[0].x, 0.25);
    EXPECT_EQ(stored.components[0].y, -2.0);
    EXPECT_EQ(stored.components[0].levels, (std::vector<std::int32_t>{20, 21}));
}

TEST(FixtureFromJson, RefusesWrongDocumentsWithOneLineNamingTheKey)
{
    // Shared text of every integer range error; each case appends its own description of the value
    // it found.
    const std::string intRange = "must be an integer from -2147483648 to 2147483647, not ";
    struct Case {
        std::function<void(nlohmann::json&)> change;
        std::string message;
    };
    const Case cases[] = {
        {[](auto& d) { d = nlohmann::json::array(); }, "the document must be a JSON object, not an array"},
        {[](auto& d) { d = "text"; }, "the document must be a JSON object, not the string \"text\""},
        {[](auto& d) { d.erase("name"); }, "missing key \"name\""},
        {[](auto& d) { d.erase("components"); }, "missing key \"components\""},
        {[](auto& d) { d["Name"] = "x"; }, "unknown key \"Name\""},
        {[](auto& d) { d["components"][1].erase("levels"); }, "components[1]: missing key \"levels\""},
        {[](auto& d) { d["components"][0]["z"] = 0.0; }, "components[0]: unknown key \"z\""},
        {[](auto& d) { d["name"] = 5; }, "name: must be a string, not 5"},
        {[](auto& d) { d["partName"] = nullptr; }, "partName: must be a string, not null"},
        {[](auto& d) { d["version"] = 1.5; }, "version: " + intRange + "1.5"},
        {[](auto& d) { d["version"] = "1"; }, "version: " + intRange + "the string \"1\""},
        {[](auto& d) { d["reserved"] = 2147483648u; }, "reserved: " + intRange + "2147483648"},
        {[](auto& d) { d["reserved"] = -2147483649ll; }, "reserved: " + intRange + "-2147483649"},
        {[](auto& d) { d["reserved"] = 18446744073709551615ull; }, "reserved: " + intRange + "18446744073709551615"},
        {[](auto& d) { d["components"][2]["placement"] = 1.0; }, "components[2].placement: " + intRange + "1.0"},
        {[](auto& d) { d["components"][0]["levels"][1] = "11"; },
         "components[0].levels[1]: " + intRange + "the string \"11\""},
        {[](auto& d) { d["components"][0]["levels"][0] = 4294967296ll; },
         "components[0].levels[0]: " + intRange + "4294967296"},
        {[](auto& d) { d["zOffset"] = "1.5"; },
         "zOffset: must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not the string \"1.5\""},
        {[](auto& d) { d["rangeMax"] = "inf"; },
         "rangeMax: must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not the string \"inf\""},
        {[](auto& d) { d["components"][1]["y"] = true; },
         "components[1].y: must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not true"},
        {[](auto& d) { d["zOffsetLocked"] = 1; }, "zOffsetLocked: must be true or false, not 1"},
        {[](auto& d) { d["components"] = nlohmann::json::object(); }, "components: must be an array, not an object"},
        {[](auto& d) { d["components"][1] = 5; }, "components[1]: must be an object, not 5"},
        {[](auto& d) { d["components"][0]["levels"] = nullptr; }, "components[0].levels: must be an array, not null"},
        {[](auto& d) { d["components"][0]["name"] = nlohmann::json::array(); },
         "components[0].name: must be a string, not an array"},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh parse of the sample's dump, so exactly one thing is wrong in
        // each document. Error messages must match exactly, including the key path such as
        // components[0].levels[1].
        nlohmann::json document = nlohmann::json::parse(FixtureToJson(SampleVice()));
        c.change(document);
        try {
            FixtureFromJson(document.dump());
            // Reached only if FixtureFromJson returned without throwing.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const SmkError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(FixtureFromJson, RefusesTextThatIsNotOneJsonObjectInOneShortLine)
{
    std::string valid = FixtureToJson(SampleVice());
    // Five million characters check that error messages stay short: keys are cut to their first 40
    // characters followed by "...", and positions are still counted across the whole text.
    const std::string longText(5'000'000, 'a');
    // Where and what, in the tool's words; never much of the input.
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "line 1, column 1: the document ends too early"},
        {valid.substr(0, valid.size() / 2), "line 16, column 7: unterminated string"},
        {valid + "{}", "line 34, column 1: more text after the end of the document"},
        {"{\"name\": \"a\nb\"}",
         "line 1, column 12: the control character U+000A inside a string (write it as an escape such as \\n)"},
        {"{\"name\": \"\xC3\x28\"}", "line 1, column 12: a string holds bytes that are not UTF-8"},
        {"{\"name\": \"\\x41\"}", "line 1, column 12: a backslash in a string begins no escape that JSON knows"},
        {"{\"name\": \"\\u12\"}", "line 1, column 15: \\u in a string must be followed by four hexadecimal digits"},
        {"{\n  \"\xC3\xA9t\xC3\xA9\": \"" + longText, "line 2, column 10: unterminated string"},
        {"{\"zOffset\": NaN}", "line 1, column 13: a word that JSON does not know (strings need quotes)"},
        {"{\"zOffset\": -}", "line 1, column 13: not a valid number"},
        {"{\"zOffset\": 1e999}", "line 1, column 13: a number too large for a double"},
        {"{\"zOffset\" 1}", "line 1, column 12: found number literal where ':' was expected"},
        {"[\"" + longText + "\" 1]", "line 1, column 5000005: found number literal where ']' was expected"},
        {"{\"name\": \"a\", \"name\": \"b\"}", "the key \"name\" appears twice in one object"},
        {"{\"components\": [{\"x\": 1, \"x\": 1}]}", "the key \"x\" appears twice in one object"},
        {"{\"" + longText + "\": 1, \"" + longText + "\": 2}",
         "the key \"" + longText.substr(0, 40) + "\"... appears twice in one object"},
        {"{\"" + longText + "\": 1}", "unknown key \"" + longText.substr(0, 40) + "\"..."},
    };
    for (const Case& c : cases) {
        try {
            FixtureFromJson(c.text);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 100);
        } catch (const SmkError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(JsonStringTable, SetsAsideOnlyStringsTheParserCannotTake)
{
    struct Case {
        std::string json;
        std::string handedOn;
        // The values are read back through the table, so each set-aside placeholder has to map to
        // the original code units.
        std::vector<std::u16string> values; // of the strings in the handed-on text, in order
    };
    const Case cases[] = {
        {R"({"a": "plain", "b\"": "\ud83d\ude00 \u00e9 \n"})",
         R"({"a": "plain", "b\"": "\ud83d\ude00 \u00e9 \n"})",
         {u"a", u"plain", u"b\"", u"\xD83D\xDE00 \u00E9 \n"}},
        {R"(["\ud800", "x\uDC00y", "\\ud800"])",
         R"(["\u00000", "\u00001", "\\ud800"])",
         {u"\xD800", u"x\xDC00y", u"\\ud800"}},
        {R"(["\"\ud800\"", "\u0000", "\u00001", "a\u0000"])",
         R"(["\u00000", "\u00001", "\u00002", "a\u0000"])",
         {u"\"\xD800\"", std::u16string(1, u'\0'),
          std::u16string(u"\0"
                         u"1",
                         2),
          std::u16string(u"a\0", 2)}},
        {"[\"\\ud800\xC3\x28\", \"\\ud800\\q\"]", "[\"\\ud800\xC3\x28\", \"\\ud800\\q\"]", {}}, // invalid: left alone
        {R"(["unterminated \ud800)", R"(["unterminated \ud800)", {}},
    };
    for (const Case& c : cases) {
        JsonStringTable table;
        std::string handedOn = table.SetAside(c.json);
        EXPECT_EQ(handedOn, c.handedOn);
        // Cases with no expected values are invalid JSON that nlohmann::json::parse would reject,
        // so only the handed-on text is checked.
        if (c.values.empty()) continue;

        std::vector<std::u16string> values;
        nlohmann::json parsed = nlohmann::json::parse(handedOn);
        auto collect = [&](const std::string& text) {
            CString units = table.Value(text);
            values.emplace_back(units.View().begin(), units.View().end());
        };
        // Keys go through the table too, because a key can also hold a set-aside string.
        if (parsed.is_object()) {
            for (const auto& [key, value] : parsed.items()) {
                collect(key);
                collect(value.get<std::string>());
            }
        } else {
            for (const auto& value : parsed) collect(value.get<std::string>());
        }
        EXPECT_EQ(values, c.values) << c.json;
    }
}

TEST(FixtureFromJson, TheNumberMinusZeroKeepsItsSign)
{
    // "-0" also appears inside strings and after an escaped quote, to check that handling the sign
    // of -0 changes only number tokens.
    StoredFixture stored = FixtureFromJson(R"({"name": "-0", "partName": "a\"-0", "reserved": -0,
        "zOffset": -0, "zOffsetLocked": false, "rangeMin": -0e0, "rangeMax": -0.5,
        "components": [{"name": "c", "placement": 0, "x": -0, "y": 0, "levels": [-0, -0]}]})");
    EXPECT_EQ(stored.fixture.name, Units(u"-0"));
    EXPECT_EQ(stored.fixture.partName, Units(u"a\"-0"));
    // An integer field reads -0 as plain 0; only the double fields keep the sign bit.
    EXPECT_EQ(stored.fixture.reserved, 0);
    // Checked bit for bit, because -0.0 == 0.0 would also pass for a positive zero.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored.fixture.zOffset), 0x8000000000000000u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored.fixture.rangeMin), 0x8000000000000000u);
    EXPECT_EQ(stored.fixture.rangeMax, -0.5);
    ASSERT_EQ(stored.components.size(), 1u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored.components[0].x), 0x8000000000000000u);
    // A positive 0 must stay positive, with all bits clear.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored.components[0].y), 0u);
    EXPECT_EQ(stored.components[0].levels, (std::vector<std::int32_t>{0, 0}));
}

TEST(FixtureFromJson, ReadsEveryFormOfJsonNumber)
{
    struct Case {
        const char* number;
        double value; // compared bit for bit, so -0.0 differs from 0.0
    };
    const Case cases[] = {
        {"1e-0", 1.0},   {"2E-0", 2.0},    {"1e+0", 1.0},      {"1E+2", 100.0},    {"-0", -0.0},  {"-0.0", -0.0},
        {"-0e0", -0.0},  {"-0E-0", -0.0},  {"0", 0.0},         {"0.0", 0.0},       {"0e-0", 0.0}, {"0.5e-3", 0.5e-3},
        {"-1e-0", -1.0}, {"-10e-1", -1.0}, {"5e-324", 5e-324}, {"-2.5E+1", -25.0}, {"7", 7.0},    {"-7", -7.0},
    };
    for (const Case& c : cases) {
        // Only zOffset varies; the rest of the document is a fixed valid fixture, so any error
        // belongs to the number.
        std::string document = R"({"name": "a", "partName": "b", "reserved": 0, "zOffset": )" + std::string(c.number) +
            R"(, "zOffsetLocked": false, "rangeMin": 0, "rangeMax": 1, "components": []})";
        try {
            StoredFixture stored = FixtureFromJson(document);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(stored.fixture.zOffset), std::bit_cast<std::uint64_t>(c.value))
                << c.number << " read as " << stored.fixture.zOffset;
        } catch (const SmkError& e) {
            // An exception fails only this case and lets the loop go on to the next number.
            ADD_FAILURE() << c.number << ": " << e.what();
        }
    }
}

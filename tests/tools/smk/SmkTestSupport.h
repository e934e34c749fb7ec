/*
 * Builds the inputs the smk tests share: CString values from UTF-16 units, a clean three-component
 * vice record, file names from UTF-16 that work on both builds, whole-file writes and reads, and
 * output split into lines. Tests start from SampleVice and change one field at a time. PrintTo, at
 * the end, lets gtest show a CString as quoted UTF-8 in failure messages.
 */
#pragma once
// Helpers for the tests of the smk tool: bytes, fixtures and scratch folders.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/CString.h"
#include "framework/TextEncoding.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestComponents.h"
#include "tools/smk/StoredFixture.h"

namespace smktest {

using ::Bytes;
using ::Hex;
using ::operator+;

inline const Bytes& kFixtureAB = kExampleFixtureAB;
inline const Bytes& kComponentC = kExampleComponentC;

// kFixtureAB with one component entry after it.
inline Bytes FixtureABWith(const Bytes& componentEntry)
{
    // Keeps kFixtureAB without its last 8 bytes, then puts the 8 given bytes in their place,
    // followed by the entry.
    Bytes out(kFixtureAB.begin(), kFixtureAB.end() - 8);
    return out + Hex("01 00 00 00 00 00 00 00") + componentEntry;
}

// Copies the code units one for one, so unpaired surrogates and control characters reach the
// record unchanged.
inline CString Units(std::u16string_view units) { return CString(CString::StringType(units.begin(), units.end())); }

// A small, clean fixture: a vice with three components.
inline StoredFixture SampleVice()
{
    StoredFixture stored;
    stored.fixture.name = Units(u"Vice 150");
    stored.fixture.partName = Units(u"vice-150");
    stored.fixture.zOffset = -12.5;
    stored.fixture.rangeMax = 150.0;
    stored.components = {MakeComponent(Units(u"Base"), {10, 11}, 0.0, 0.0, 5),
                         MakeComponent(Units(u"Fixed jaw"), {12}, -75.25, 20.0, 4),
                         MakeComponent(Units(u"Moving jaw"), {13, 14, 15}, 75.25, -20.0, 6)};
    return stored;
}

// A file name from UTF-16 code units, on both builds.
inline std::filesystem::path PathOf(std::u16string_view name)
{
#ifdef _WIN32
    // On Windows, wchar_t holds UTF-16 units, so the units become the name directly.
    return std::filesystem::path(std::wstring(name.begin(), name.end()));
#else
    return std::filesystem::path(ToUtf8(Units(name)));
#endif
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // An ASSERT in a helper returns only from the helper, not from the test that called it.
    ASSERT_TRUE(out.good()) << path.string();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result rather than an error.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text, without their line breaks.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

} // namespace smktest

inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << ToUtf8(text) << '"'; }

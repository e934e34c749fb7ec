#pragma once
// Helpers for tests that look at fixture file bytes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "library/Fixture.h"

using Bytes = std::vector<std::uint8_t>;

// "01 00 FF" -> {0x01, 0x00, 0xFF}; "|" separators are ignored.
inline Bytes Hex(const std::string& text)
{
    Bytes out;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        if (token != "|") out.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
    return out;
}

inline Bytes operator+(Bytes left, const Bytes& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The examples of the fixture file format: a fixture named A with the part
// name B and no components (53 bytes), and a component named C with placement
// 5, x 1.0, y 2.0 and levels 1 and 2 (42 bytes).
inline const Bytes kExampleFixtureAB =
    Hex("01 00 00 00 | FF FE FF 01 41 00 | FF FE FF 01 42 00 | 00 00 00 00 | 00 00 00 00 00 00 00 00 | 00"
        "| 00 00 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00");
inline const Bytes kExampleComponentC =
    Hex("FF FE FF 01 43 00 | 05 00 00 00 | 00 00 00 00 00 00 F0 3F | 00 00 00 00 00 00 00 40"
        "| 02 00 00 00 00 00 00 00 | 01 00 00 00 | 02 00 00 00");

inline Bytes Repeat(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

inline Bytes StoreFixture(Fixture fixture)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 4096);
    fixture.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

// Loads into the given fixture, so that a failing read shows what it kept.
inline void LoadFixture(const Bytes& bytes, Fixture& fixture)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load, 4096);
    fixture.Serialize(ar);
    ar.Close();
}

inline Fixture LoadFixture(const Bytes& bytes)
{
    Fixture fixture;
    LoadFixture(bytes, fixture);
    return fixture;
}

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

inline Bytes Repeat(std::uint8_t byte, std::size_t count)
{
    return Bytes(count, byte);
}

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

#pragma once
// A fixture file as the tool sees it: the format version, the fixture's own
// fields and its components exactly as the file lists them.
//
// Fixture::Serialize reads past the version and always writes 1, so the
// version is kept beside the record. The components are kept in a list of
// their own because a file may repeat a component name, which the fixture's
// component-list operations rightly refuse to build; Fixture::Serialize
// reads such a file all the same, and the tool must write it back.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "library/Fixture.h"

struct StoredFixture {
    std::int32_t version = 1;
    Fixture fixture;                   // every field but the component list, which stays empty
    std::vector<Component> components; // in file order; names may repeat

    friend bool operator==(const StoredFixture&, const StoredFixture&) = default;
};

// Reads a whole fixture file held in memory through the library's
// serialization (the tests' way to turn bytes into a record). Raises CArchiveException (end of file, with the offset
// where the cut value begins) or CMemoryException, as Fixture::Serialize does.
StoredFixture ReadStoredFixture(std::span<const std::uint8_t> bytes);

// The bytes of the fixture file: the library's fixture entry and component
// entries, with the stored version as the first int32.
std::vector<std::uint8_t> WriteStoredFixture(const StoredFixture& stored);

// Reads a fixture file from disk through the library's ReadFixtureFile.
// Raises SmkError with one line that says what is wrong: the file cannot be
// read ("cannot read the file: it does not exist"), is not a regular file or
// is too large (RequireRegularFile), or its data ends inside a
// value ("the data ends inside the value that starts at byte 87 (the file has
// 90 bytes)").
StoredFixture ReadStoredFixtureFile(const std::filesystem::path& path);

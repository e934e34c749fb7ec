#include "tools/smk/StoredFixture.h"

#include <cstring>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "framework/TextEncoding.h"
#include "library/FixtureFileAccess.h"
#include "tools/smk/FileAccess.h"
#include "tools/smk/SmkError.h"

namespace {

constexpr std::size_t kVersionSize = sizeof(std::int32_t);
using ComponentCount = std::uint64_t;

// The tool's view of a record: its components in a list of their own.
StoredFixture StoredFrom(Fixture fixture, std::int32_t version)
{
    StoredFixture stored;
    stored.version = version;
    stored.components = fixture.Components();
    fixture.ClearComponents();
    stored.fixture = std::move(fixture);
    return stored;
}

} // namespace

StoredFixture ReadStoredFixture(std::span<const std::uint8_t> bytes)
{
    Fixture fixture;
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load, 4096);
    fixture.Serialize(ar); // raises before the version is used when the file is too short for it

    std::int32_t version = 0;
    std::memcpy(&version, bytes.data(), kVersionSize);
    return StoredFrom(std::move(fixture), version);
}

std::vector<std::uint8_t> WriteStoredFixture(const StoredFixture& stored)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 4096);

    // The fixture entry ends with the component count and the component
    // entries. The library writes the entry of a fixture without components,
    // whose count is 0; the count of the stored list replaces it, and the
    // component entries are written by the library's Component::Serialize.
    Fixture header = stored.fixture;
    header.ClearComponents();
    header.Serialize(ar);
    ar.Close();
    std::vector<std::uint8_t> bytes = file.Bytes();
    bytes.resize(bytes.size() - sizeof(ComponentCount));

    CMemFile rest;
    CArchive restAr(&rest, CArchive::store, 4096);
    restAr << static_cast<ComponentCount>(stored.components.size());
    for (Component component : stored.components) component.Serialize(restAr);
    restAr.Close();
    bytes.insert(bytes.end(), rest.Bytes().begin(), rest.Bytes().end());

    std::memcpy(bytes.data(), &stored.version, kVersionSize);
    return bytes;
}

StoredFixture ReadStoredFixtureFile(const std::filesystem::path& path)
{
    RequireRegularFile(path, kMaxFixtureFileBytes);
    FixtureReadResult read = ReadFixtureFile(ToCString(path));
    switch (read.error) {
    case FixtureReadResult::Error::none: break;
    case FixtureReadResult::Error::cannotOpen: throw SmkError("cannot read the file: " + ToUtf8(read.Reason()));
    case FixtureReadResult::Error::damaged:
        throw SmkError("the data ends inside the value that starts at byte " + std::to_string(read.dataEnd) +
                       " (the file has " + std::to_string(read.fileSize) + (read.fileSize == 1 ? " byte)" : " bytes)"));
    case FixtureReadResult::Error::outOfMemory: throw SmkError("a stated string length is too large to read");
    }
    return StoredFrom(std::move(*read.fixture), read.formatVersion);
}

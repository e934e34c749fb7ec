#include "library/FixtureFileAccess.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "framework/CArchive.h"
#include "framework/CFile.h"
#include "framework/CMemFile.h"
#include "framework/Exceptions.h"
#include "framework/TextEncoding.h"

namespace {

constexpr unsigned kArchiveBuffer = 4096;

// Another reader may hold a file for a moment (a virus scanner, an indexer,
// Rigdrop reading every record for its stock check while the user selects
// one): a few tries, a short pause apart, before the file counts as in use.
constexpr int kOpenTries = 5;
constexpr auto kPauseBetweenTries = std::chrono::milliseconds(10);

bool HeldByAnother(long osError)
{
#ifdef _WIN32
    return osError == ERROR_SHARING_VIOLATION;
#else
    return osError == EWOULDBLOCK; // the advisory lock that stands for exclusive sharing
#endif
}

bool OpenForReading(CFile& file, const CString& path)
{
    for (int tries = 1;; ++tries) {
        if (file.Open(path, CFile::modeRead | CFile::shareExclusive)) return true;
        if (tries == kOpenTries || !HeldByAnother(file.GetLastOsError())) return false;
        std::this_thread::sleep_for(kPauseBetweenTries);
    }
}

bool IsFolder(const CString& path)
{
#ifdef _WIN32
    const std::filesystem::path native(path.Str());
#else
    const std::filesystem::path native(ToNativePath(path));
#endif
    std::error_code ignored;
    return std::filesystem::is_directory(native, ignored);
}

// The format version, which Fixture::Serialize reads past: the file's first
// four bytes.
std::int32_t ReadFormatVersion(CFile& file)
{
    std::int32_t version = 0;
    file.SeekToBegin();
    file.Read(&version, sizeof version);
    return version;
}

CString Number(std::uint64_t value) { return FromUtf8(std::to_string(value)); }

} // namespace

FixtureReadResult ReadFixtureFile(const CString& path)
{
    FixtureReadResult result;
    result.path = path;
    CFile file;
    if (!OpenForReading(file, path)) {
        result.error = FixtureReadResult::Error::cannotOpen;
        result.osError = file.GetLastOsError();
        result.isFolder = IsFolder(path);
        return result;
    }

    Fixture fixture;
    try {
        file.SeekToBegin();
        result.fileSize = file.GetLength();
        CArchive archive(&file, CArchive::load, kArchiveBuffer);
        fixture.Serialize(archive);
        archive.Close();
        result.formatVersion = ReadFormatVersion(file);
        result.fixture = std::move(fixture);
    } catch (const CArchiveException& e) {
        // A loading archive raises nothing but the end of its data.
        result.error = FixtureReadResult::Error::damaged;
        result.dataEnd = e.m_offset;
        result.partlyRead = std::move(fixture);
    } catch (const CMemoryException&) {
        result.error = FixtureReadResult::Error::outOfMemory;
        result.partlyRead = std::move(fixture);
    } catch (const std::bad_alloc&) {
        result.error = FixtureReadResult::Error::outOfMemory;
        result.partlyRead = std::move(fixture);
    } catch (const CFileException& e) {
        result.error = FixtureReadResult::Error::cannotOpen;
        result.osError = e.m_lOsError;
    }
    return result;
}

CString FixtureReadResult::Reason() const
{
    switch (error) {
    case Error::none: return {};
    case Error::cannotOpen:
        if (isFolder) return WIDE("it is a folder, not a file");
        return DescribeFileCause(CFileException::OsErrorToException(osError), osError);
    case Error::damaged: return CString(WIDE("its data ends at byte ")) + Number(dataEnd);
    case Error::outOfMemory: return WIDE("it states a length too large to read");
    }
    return {};
}

CString FixtureReadResult::Message() const
{
    const CString file = CString(WIDE("The fixture file ")) + path;
    const CString reason = Reason();
    switch (error) {
    case Error::none: return {};
    case Error::damaged: return file + WIDE(" is damaged or incomplete: ") + reason + WIDE(".");
    case Error::cannotOpen:
    case Error::outOfMemory: return file + WIDE(" cannot be read: ") + reason + WIDE(".");
    }
    return {};
}

FileWriteResult WriteFixtureFile(const CString& path, const Fixture& fixture)
{
    CMemFile memory;
    {
        Fixture stored = fixture; // Serialize also loads, so it takes the record by reference
        CArchive archive(&memory, CArchive::store, kArchiveBuffer);
        stored.Serialize(archive);
        archive.Close();
    }
    FileWriteResult result = WriteFileSafely(path, memory.Bytes());
    result.fileKind = WIDE("fixture file");
    return result;
}

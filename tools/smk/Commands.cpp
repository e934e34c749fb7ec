#include "tools/smk/Commands.h"

#include <exception>
#include <new>
#include <string>

#include "framework/TextEncoding.h"
#include "library/SafeWrite.h"
#include "tools/smk/FileAccess.h"
#include "tools/smk/FixtureFromJson.h"
#include "tools/smk/FixtureJson.h"
#include "tools/smk/LibraryCheck.h"
#include "tools/smk/SmkError.h"
#include "tools/smk/StoredFixture.h"

namespace fs = std::filesystem;

namespace {

int Fail(std::ostream& err, const fs::path& file, const std::string& what)
{
    err << "smk: " << DisplayPath(file) << ": " << what << '\n';
    return kExitFailure;
}

int Fail(std::ostream& err, const fs::path& file, const std::exception& e)
{
    // An SmkError message is already worded for the user; bad_alloc gets a fixed text, and
    // anything else is marked as unexpected.
    if (dynamic_cast<const SmkError*>(&e)) return Fail(err, file, e.what());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return Fail(err, file, "out of memory");
    return Fail(err, file, std::string("unexpected error: ") + e.what());
}

} // namespace

int DumpCommand(const fs::path& fixtureFile, std::ostream& out, std::ostream& err)
{
    try {
        // The flush makes a failed write show in the stream state before that state is tested.
        out << FixtureToJson(ReadStoredFixtureFile(fixtureFile)) << std::flush;
        return out ? kExitSuccess : Fail(err, fixtureFile, "cannot write the output");
    } catch (const std::exception& e) {
        return Fail(err, fixtureFile, e);
    }
}

int PackCommand(const fs::path& jsonFile, const fs::path& fixtureFile, std::ostream& err)
{
    std::vector<std::uint8_t> bytes;
    // Reading and conversion share one try, so their errors name the JSON file; the write has its
    // own, so its errors name the fixture file. The bytes are complete before the write starts, so
    // a bad document writes nothing.
    try {
        std::vector<std::uint8_t> text = ReadWholeFile(jsonFile, kMaxJsonFileBytes);
        StoredFixture stored =
            FixtureFromJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        bytes = WriteStoredFixture(stored);
    } catch (const std::exception& e) {
        return Fail(err, jsonFile, e);
    }
    try {
        FileWriteResult written = WriteFileSafely(ToCString(fixtureFile), bytes);
        return written ? kExitSuccess : Fail(err, fixtureFile, "cannot write the file: " + ToUtf8(written.Reason()));
    } catch (const std::exception& e) {
        return Fail(err, fixtureFile, e);
    }
}

int CheckCommand(const std::vector<fs::path>& folders, std::ostream& out, std::ostream& err)
{
    for (const fs::path& folder : folders) {
        std::error_code error;
        // The error_code overloads report a failure instead of throwing; exists then tells a file
        // apart from a name that is absent.
        if (!fs::is_directory(folder, error)) {
            err << "smk: " << DisplayPath(folder) << ": "
                << (fs::exists(folder, error) ? "is not a folder" : "no such folder") << '\n';
            return kExitUsage;
        }
    }

    bool found = false;
    for (const fs::path& folder : folders) {
        try {
            for (const std::string& line : CheckLibraryFolder(folder)) {
                out << line << '\n';
                found = true;
            }
        } catch (const std::exception& e) {
            // Findings already printed go out before the error line appears on err.
            out << std::flush;
            Fail(err, folder, e);
            return kExitUsage;
        }
    }
    out << std::flush;
    return found ? kExitFailure : kExitSuccess;
}

/*
 * CheckFixtureRecord checks one record and returns one line per problem. It checks both names as
 * Windows file names, each double as a finite number, the order of the range, duplicate component
 * names, levels repeated within a component, and placement codes. CheckLibraryFolder lists the
 * folder sorted by name and takes each entry ending in .smk in any ASCII case. It reads each such
 * file with ReadStoredFixtureFile and prefixes every finding with its display path. A read that
 * raises SmkError becomes one such line, while a folder that cannot be listed raises SmkError.
 */
#include "tools/smk/LibraryCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "library/DeviceName.h"
#include "tools/smk/FileAccess.h"
#include "tools/smk/JsonTokens.h"
#include "tools/smk/SmkError.h"

namespace fs = std::filesystem;

namespace {

// Both ends of this placement range are accepted.
constexpr int kLowestPlacement = 0;
constexpr int kHighestPlacement = 9;

// Characters that Windows refuses in a file name, besides control characters.
constexpr std::u16string_view kForbiddenInFileNames = u"\\/:*?\"<>|";

// Writes four upper-case hex digits: 0x1F becomes "U+001F".
std::string HexCode(unsigned unit)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
    return out;
}

// Why the text cannot be a file name on Windows, or nothing when it can.
std::string FileNameProblem(const CString& text)
{
    // Only the first problem is reported, checked in this order: empty text, then each unit in
    // turn, then the device-name test. For example, a:b gives: it holds ":".
    if (text.IsEmpty()) return "it is empty";
    for (XCHAR ch : text.View()) {
        auto unit = static_cast<char16_t>(ch);
        if (unit < 0x20) return "it holds the control character " + HexCode(unit);
        if (kForbiddenInFileNames.find(unit) != std::u16string_view::npos)
            return "it holds " + JsonString(CString(CString::StringType(1, ch)));
    }
    if (IsWindowsDeviceName(text)) return "it is a device name";
    return {};
}

void CheckFileName(std::vector<std::string>& findings, const char* field, const CString& text)
{
    std::string problem = FileNameProblem(text);
    if (!problem.empty())
        findings.push_back(std::string(field) + " " + JsonString(text) +
                           " cannot be a file name on Windows: " + problem);
}

void CheckFinite(std::vector<std::string>& findings, const char* field, double value)
{
    if (!std::isfinite(value))
        findings.push_back(std::string(field) + " " + JsonDouble(value) + " is not a finite number");
}

// Lower-case ASCII letters, as Windows compares file names for the ASCII range.
template <typename Char>
std::basic_string<Char> FoldCase(std::basic_string<Char> text)
{
    // Only A to Z change; every other unit, including non-ASCII letters, is kept as it is.
    for (Char& ch : text)
        if (ch >= Char('A') && ch <= Char('Z')) ch = static_cast<Char>(ch - Char('A') + Char('a'));
    return text;
}

using NativeName = fs::path::string_type;

bool EndsWithFixtureSuffix(const NativeName& name)
{
    static const NativeName suffix = fs::path(".smk").native();
    // The stored suffix is already lower case, so folding only the name's tail matches both
    // "Clamp.SMK" and "clamp.smk".
    return name.size() >= suffix.size() && FoldCase(name.substr(name.size() - suffix.size())) == suffix;
}

NativeName ThumbnailName(const NativeName& fixtureFileName)
{
    // Drops the last four characters, the length of ".smk", so it may only be called on names that
    // end in that suffix: "Clamp.SMK" gives "Clamp.png".
    return fixtureFileName.substr(0, fixtureFileName.size() - 4) + fs::path(".png").native();
}

struct FolderEntry {
    NativeName name;
    bool isFolder = false;
    bool isFile = false;
};

std::vector<FolderEntry> ListFolder(const fs::path& folder)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // An error while iterating stops the loop and is raised below. An error while reading one
    // entry's type only leaves that entry's flags false.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        FolderEntry entry;
        entry.name = it->path().filename().native();
        std::error_code typeError;
        entry.isFolder = it->is_directory(typeError);
        entry.isFile = it->is_regular_file(typeError);
        entries.push_back(std::move(entry));
    }
    if (error) throw SmkError("cannot list the folder: " + error.message());
    // Sorting by native name makes the report's order independent of the order in which the file
    // system returns entries.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

} // namespace

std::vector<std::string> CheckFixtureRecord(const StoredFixture& stored)
{
    std::vector<std::string> findings;
    const Fixture& fixture = stored.fixture;
    CheckFileName(findings, "name", fixture.name);
    CheckFileName(findings, "partName", fixture.partName);
    // A value that is no finite number moves the placed geometry to NaN or
    // infinite coordinates.
    CheckFinite(findings, "zOffset", fixture.zOffset);
    CheckFinite(findings, "rangeMin", fixture.rangeMin);
    CheckFinite(findings, "rangeMax", fixture.rangeMax);
    for (const Component& component : stored.components) {
        const std::string owner = "component " + JsonString(component.name) + " ";
        CheckFinite(findings, (owner + "x").c_str(), component.x);
        CheckFinite(findings, (owner + "y").c_str(), component.y);
        CheckFinite(findings, (owner + "z").c_str(), component.z);
    }
    // A NaN makes this comparison false, so a NaN bound is reported only by CheckFinite above.
    if (fixture.rangeMin > fixture.rangeMax)
        findings.push_back("rangeMin " + JsonDouble(fixture.rangeMin) + " is above rangeMax " +
                           JsonDouble(fixture.rangeMax));

    std::map<CString, int> nameCounts;
    for (const Component& component : stored.components) ++nameCounts[component.name];
    std::set<CString> reported;
    // Each duplicated name is reported once, at its first occurrence, with its total count. Three
    // components named Pin give one finding: 3 components are named "Pin".
    for (const Component& component : stored.components) {
        int count = nameCounts[component.name];
        if (count > 1 && reported.insert(component.name).second)
            findings.push_back(std::to_string(count) + " components are named " + JsonString(component.name));
    }

    for (const Component& component : stored.components) {
        std::set<std::int32_t> seen;
        std::set<std::int32_t> repeated;
        for (std::int32_t level : component.levels) {
            // A level listed three times gives one finding, because repeated accepts each level
            // only the first time it recurs.
            if (!seen.insert(level).second && repeated.insert(level).second)
                findings.push_back("component " + JsonString(component.name) + " lists level " + std::to_string(level) +
                                   " more than once");
        }
    }

    for (const Component& component : stored.components) {
        if (component.placement < kLowestPlacement || component.placement > kHighestPlacement)
            findings.push_back("component " + JsonString(component.name) + " has the placement code " +
                               std::to_string(component.placement) + ", outside " + std::to_string(kLowestPlacement) +
                               " to " + std::to_string(kHighestPlacement));
    }
    return findings;
}

std::vector<std::string> CheckLibraryFolder(const fs::path& folder)
{
    std::vector<FolderEntry> entries = ListFolder(folder);
    std::set<NativeName> foldedFileNames;
    // Only regular files count as thumbnails, so a folder named like a thumbnail does not satisfy
    // the check below.
    for (const FolderEntry& entry : entries)
        if (entry.isFile) foldedFileNames.insert(FoldCase(entry.name));

    std::vector<std::string> lines;
    for (const FolderEntry& entry : entries) {
        if (!EndsWithFixtureSuffix(entry.name)) continue;
        const fs::path path = folder / entry.name;
        const std::string prefix = DisplayPath(path) + ": ";
        // Folders and other non-regular entries get one line each and skip both the read and the
        // thumbnail check.
        if (entry.isFolder) {
            lines.push_back(prefix + "is a folder, not a fixture file, yet the merge dialog lists it");
            continue;
        }
        if (!entry.isFile) {
            lines.push_back(prefix + "is not a regular file");
            continue;
        }

        try {
            for (const std::string& finding : CheckFixtureRecord(ReadStoredFixtureFile(path)))
                lines.push_back(prefix + finding);
        } catch (const SmkError& e) {
            lines.push_back(prefix + e.what());
        }

        // This check runs whether or not the read failed. The thumbnail is looked for among the
        // folder's regular files, in any ASCII case.
        const NativeName thumbnail = ThumbnailName(entry.name);
        if (!foldedFileNames.contains(FoldCase(thumbnail)))
            lines.push_back(prefix + "no thumbnail \"" + DisplayPath(thumbnail) + "\" beside it");
    }
    return lines;
}

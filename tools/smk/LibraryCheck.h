#pragma once
// `smk check`: what in a library folder would trouble the plug-ins.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/smk/StoredFixture.h"

// Problems of one fixture record that its file format allows but the
// plug-ins rely on not having: a name or part name that cannot be a Windows
// file name, rangeMin above rangeMax, a component name used twice, a level
// listed twice in one component, a placement code outside 0 to 9. One
// sentence each, in that order.
std::vector<std::string> CheckFixtureRecord(const StoredFixture& stored);

// One line per finding, "<file>: <finding>", for every entry directly in the
// folder whose name ends in ".smk" (in any case, as the merge dialog's search
// matches it on Windows), in name order: a folder of such a name, a file that
// cannot be read or whose data ends early (with the byte offset), the
// problems of its record, and a missing thumbnail. The thumbnail is the file
// that the merge dialog shows for the entry: the fixture file's own name with
// ".png" in place of ".smk". Raises SmkError when the folder cannot be listed.
std::vector<std::string> CheckLibraryFolder(const std::filesystem::path& folder);

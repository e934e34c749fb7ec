#pragma once
// The tool's commands, apart from the command line: each writes its result to
// out, its errors to err as lines "smk: <file>: <what is wrong>", catches
// everything, and returns the exit status.
#include <filesystem>
#include <ostream>
#include <vector>

enum ExitStatus : int {
    kExitSuccess = 0,
    kExitFailure = 1, // the command failed, or check found something
    kExitUsage = 2,   // the command line asks for something impossible
};

// Prints the fixture file as JSON.
int DumpCommand(const std::filesystem::path& fixtureFile, std::ostream& out, std::ostream& err);

// Writes the fixture file for a JSON document; on failure nothing is written.
int PackCommand(const std::filesystem::path& jsonFile, const std::filesystem::path& fixtureFile, std::ostream& err);

// Prints the findings of every folder, folder by folder in the given order.
// A name that is not an existing folder is a usage error, found before any
// folder is checked.
int CheckCommand(const std::vector<std::filesystem::path>& folders, std::ostream& out, std::ostream& err);

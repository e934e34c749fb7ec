#pragma once
// The table of the scenario language's commands: each one's name, number of
// arguments, usage line and the check of its arguments' form. The parser
// checks every line against it; simhost.exe gives each name its handler
// (simhost/exe/ScenarioCommands.h) and will not run a scenario while a
// command of this table has none.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "simhost/scenario/ScenarioScript.h"

namespace scenario {

// What a command's arguments must look like; returns the complaint or "".
using ArgumentCheck = std::string (*)(const Command& command);

constexpr size_t kAnyNumber = SIZE_MAX;

struct CommandSyntax {
    const char* name;
    size_t minArgs;
    size_t maxArgs; // kAnyNumber: no limit
    const char* usage;
    ArgumentCheck check;
};

// Every command, in the order docs/scenarios.md lists them.
std::span<const CommandSyntax> CommandSyntaxes();
// The command of that name; nullptr for an unknown one.
const CommandSyntax* FindCommandSyntax(const std::string& name);

} // namespace scenario

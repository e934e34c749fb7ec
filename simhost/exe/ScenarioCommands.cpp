/*
 * Gathers the command lists of the six topic files into one multimap keyed by name, built on first
 * use and kept from then on. FindCommand looks a name up in it. CheckCommandHandlers compares the
 * map with the scenario syntax table in both directions and joins every mismatch with "; ".
 */
#include "simhost/exe/ScenarioCommands.h"

#include <map>

#include "simhost/scenario/CommandSyntax.h"

namespace simhost {

namespace {

using Topic = std::span<const CommandEntry> (*)();
constexpr Topic kTopics[] = {SetupCommands,       DialogCommands, PromptCommands,
                             WindowCheckCommands, PartCommands,   ScreenshotCommands};

// Every handler by name; a name listed twice keeps its first entry (CheckCommandHandlers says so).
const std::multimap<std::string, const CommandEntry*>& Handlers()
{
    static const auto handlers = [] {
        std::multimap<std::string, const CommandEntry*> all;
        for (Topic topic : kTopics)
            for (const CommandEntry& entry : topic()) all.emplace(entry.name, &entry);
        return all;
    }();
    return handlers;
}

} // namespace

const CommandEntry* FindCommand(const std::string& name)
{
    auto it = Handlers().find(name);
    return it == Handlers().end() ? nullptr : it->second;
}

std::string CheckCommandHandlers()
{
    std::string problems;
    auto add = [&](const std::string& problem) { problems += (problems.empty() ? "" : "; ") + problem; };
    for (const auto& syntax : scenario::CommandSyntaxes())
        if (Handlers().count(syntax.name) == 0) add(std::string("the command ") + syntax.name + " has no handler");
    // upper_bound jumps to the next distinct name, so a name with several handlers is checked and
    // reported only once.
    for (auto it = Handlers().begin(); it != Handlers().end(); it = Handlers().upper_bound(it->first)) {
        if (!scenario::FindCommandSyntax(it->first)) add("the handler " + it->first + " has no command in the table");
        if (Handlers().count(it->first) > 1) add("the command " + it->first + " has more than one handler");
    }
    return problems;
}

} // namespace simhost

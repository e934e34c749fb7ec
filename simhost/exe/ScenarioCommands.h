#pragma once
// simhost.exe's side of the scenario language's command table
// (simhost/scenario/CommandSyntax.h): what each command does. Each topic's
// file lists its commands beside their handlers; a new command is a line in
// the command table (its arguments' form) and one in its topic's list here
// (what it does). The runner checks at its start that the two match.
#include <optional>
#include <span>
#include <string>

#include "framework/PromptSeam.h"
#include "simhost/scenario/ScenarioReport.h"
#include "simhost/scenario/ScenarioScript.h"

namespace simhost {

class ScenarioSession;

using CommandHandler = void (*)(ScenarioSession& session, const scenario::Command& command);

struct CommandEntry {
    const char* name;
    CommandHandler execute;
    // The command waits until a running plug-in has returned (run, expect-return).
    bool afterReturn = false;
};

// The commands of each topic.
std::span<const CommandEntry> SetupCommands();       // SetupCommands.cpp: set-up, waiting, files
std::span<const CommandEntry> DialogCommands();      // DialogCommands.cpp: click, type, select, key, menus ...
std::span<const CommandEntry> PromptCommands();      // PromptCommands.cpp: answer
std::span<const CommandEntry> WindowCheckCommands(); // WindowChecks.cpp: check-text, check-list, check-message ...
std::span<const CommandEntry> PartCommands();        // PartCommands.cpp: the current part
std::span<const CommandEntry> ScreenshotCommands();  // ScreenshotCommand.cpp

// The entry of the command of that name; nullptr when there is none.
const CommandEntry* FindCommand(const std::string& name);
// "" when every command of the table has one handler and every handler a
// command of the table; else what is wrong.
std::string CheckCommandHandlers();

// What the runner asks of the commands' files besides running commands:
// the answer to a prompt of the plug-in or the host, from the queued answers
// (PromptCommands.cpp), and the current part for the report (PartCommands.cpp).
std::optional<PromptAnswer> AnswerPrompt(ScenarioSession& session, const PromptRequest& request);
scenario::PartRecord DescribeCurrentPart();

} // namespace simhost

#pragma once
// The checks of commands' arguments that the command table names
// (CommandSyntax.cpp). Each returns the complaint, or "" when the arguments
// have the right form; the table has already checked their number.
#include <cstddef>
#include <string>

#include "simhost/scenario/ScenarioScript.h"

namespace scenario {

// Shared pieces.
std::string CheckId(const Command& c, size_t i);           // a control id
bool IsWord(const Command& c, size_t i, const char* word); // an unquoted keyword
std::string RealArgs(const Command& c, size_t from, size_t count);
std::string ViewArg(const Command& c, size_t i);

// Set-up, driving the dialog, checks on windows, pictures.
std::string NoCheck(const Command& c);
std::string IdOnly(const Command& c);
std::string IdYesNo(const Command& c);
std::string IdInteger(const Command& c);
std::string IdIndexOrText(const Command& c);
std::string IdIndex(const Command& c);
std::string IdPoint(const Command& c);
std::string IdYesNoOrImage(const Command& c);
std::string TitleArgs(const Command& c);
std::string NonNegativeNumber(const Command& c);
std::string HexValue(const Command& c);
std::string PluginName(const Command& c);
std::string KeyName(const Command& c);
std::string ScreenshotTarget(const Command& c);
std::string YesNoOnly(const Command& c);
std::string PngSizeArgs(const Command& c);
std::string PngColourArgs(const Command& c);

// Answers to prompts.
std::string AnswerArgs(const Command& c);
std::string PromptCheckArgs(const Command& c);

// The current part.
std::string LevelYesNo(const Command& c);
std::string PlaneArgs(const Command& c);
std::string MachineGroupArgs(const Command& c);
std::string EntityIndex(const Command& c);
std::string CountArg(const Command& c);
std::string EntityArgs(const Command& c);
std::string BitsArgs(const Command& c);
std::string AxesArgs(const Command& c);

} // namespace scenario

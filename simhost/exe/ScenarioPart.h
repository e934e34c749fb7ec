#pragma once
// The scenario commands on the host's current part (part-load, level-show,
// plane, machine-group, undo, check-entity ...) and the part section of the
// report. The runner gives its checks, failures and path conversion.
#include <functional>
#include <string>

#include "simhost/scenario/ScenarioReport.h"
#include "simhost/scenario/ScenarioScript.h"

namespace simhost {

struct PartCommandContext {
    std::function<void(bool held, const std::string& expected, const std::string& actual)> check;
    std::function<void(const std::string& what)> fail;
    std::function<std::wstring(const std::string& path)> path; // a scenario path as Windows takes it
};

// Runs the command when it is one of the part's; false when it is not.
bool ExecutePartCommand(const scenario::Command& command, const PartCommandContext& context);

// The current part as the report shows it.
scenario::PartRecord DescribeCurrentPart();

} // namespace simhost

#pragma once
// Runs a scenario script in simhost.exe: set-up commands first, then `run`
// starts a plug-in and the following commands drive its dialog from the
// host's idle hook (and from a timer while a modal dialog of the plug-in runs
// its own loop); prompts are answered from the scenario's queue; checks are
// counted; the report is written at the end.
#include <map>
#include <memory>
#include <string>

#include <windows.h>

#include "simhost/scenario/ScenarioReport.h"

namespace simhost {

struct RunnerOptions {
    std::wstring scenarioPath;                    // as given
    std::wstring reportPath;                      // empty: no report
    std::wstring startFolder;                     // the folder relative paths are taken from
    std::wstring hostFolder;                      // the folder of simhost.exe (chooks\ lies below it)
    std::map<std::string, std::string> variables; // --set NAME=VALUE
};

// Runs the scenario and writes the report; returns the exit code (0 every
// check held, 1 a check failed, 2 a scenario error). Never throws.
int RunScenario(const RunnerOptions& options);

} // namespace simhost

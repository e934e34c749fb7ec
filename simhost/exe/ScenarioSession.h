#pragma once
// What the commands of a running scenario act on and report to: the result of
// the command that runs, the dialog and controls it names, the queued answers
// and menu choices, the watched files and the report. The runner core
// (ScenarioRunner.cpp) is the one session; the commands' files
// (ScenarioCommands.h) reach it through this class.
#include <cstddef>
#include <string>
#include <vector>

#include <windows.h>

#include "simhost/exe/CommonDocuments.h"
#include "simhost/exe/MenuChoices.h"
#include "simhost/scenario/FileWatch.h"
#include "simhost/scenario/PromptAnswers.h"
#include "simhost/scenario/ScenarioReport.h"
#include "simhost/scenario/ScenarioScript.h"

namespace simhost {

class ScenarioSession {
public:
    explicit ScenarioSession(std::wstring startFolder) : m_startFolder(std::move(startFolder)) {}
    ScenarioSession(const ScenarioSession&) = delete;
    ScenarioSession& operator=(const ScenarioSession&) = delete;
    virtual ~ScenarioSession() = default;

    // --- the result of the command that runs ---
    // A failure: printed at once and recorded; the run goes on.
    void Fail(const std::string& what);
    // A check: it passes, or fails with "expected EXPECTED, but ACTUAL".
    void Check(bool held, const std::string& expected, const std::string& actual);
    bool CommandFailed() const { return m_commandFailed; }

    // --- what commands name ---
    // The dialog a user would work in; none is a failure (nullptr).
    HWND Dialog();
    // The control of that dialog whose id is the command's argument `arg`;
    // none is a failure (nullptr).
    HWND Control(const scenario::Command& command, size_t arg = 0);
    // A path of the scenario as Windows takes it (relative to the start folder).
    std::wstring Path(const std::string& text) const;

    // --- what the runner core does for commands ---
    // `run`: calls the plug-in's m_main and drives its dialog until it returns.
    virtual void RunPlugin(const scenario::Command& command) = 0;
    // `wait`: the next command runs after this many milliseconds.
    virtual void Wait(unsigned long long milliseconds) = 0;
    // Runs the choose-menu lines right after the command that runs, so that
    // their choices are queued before the command opens a menu (which does not
    // return while the menu is up).
    virtual void QueueFollowingMenuChoices() = 0;

    scenario::ScenarioReport report;
    scenario::PromptAnswerQueue answers;
    scenario::FileWatch watch;
    CommonDocumentsRedirect commonDocuments;
    MenuChoices menus;
    size_t checkedMessages = 0; // message boxes before this index were matched by check-message
    bool releaseShift = false;  // `key shift-tab` held Shift down: the next step lets it go

protected:
    // Where messages about the current command point: "FILE:LINE", else the scenario.
    std::string Where() const { return m_current ? m_current->Where() : report.scenario; }

    const scenario::Command* m_current = nullptr;
    bool m_commandFailed = false;

private:
    std::wstring m_startFolder;
};

// The control id in the command's argument `arg` (the parser checked its form).
int ControlId(const scenario::Command& command, size_t arg = 0);

// For messages: "\"text\"" and "[\"a\", \"b\"]".
std::string Quote(const std::wstring& text);
std::string Quote(const std::string& text);
std::string ListText(const std::vector<std::wstring>& items);

} // namespace simhost

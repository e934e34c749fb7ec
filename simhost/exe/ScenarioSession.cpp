/*
 * Shared work of a running scenario's commands. Fail prints a located message at once, records it
 * in the report and marks the running command as failed. Check counts a pass or turns a miss into
 * such a failure. Dialog and Control look up the windows a command names; when a window is absent
 * they fail and return nullptr, so callers simply stop on null.
 */
#include "simhost/exe/ScenarioSession.h"

#include <cstdio>

#include "simhost/exe/DialogWindows.h"
#include "simhost/exe/WinText.h"

namespace simhost {

void ScenarioSession::Fail(const std::string& what)
{
    std::string message = "scenario " + Where() + ": " + what;
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    report.Fail(message);
    // The runner reads this flag after the command returns to record it as "failed" rather than
    // "ok".
    m_commandFailed = true;
}

void ScenarioSession::Check(bool held, const std::string& expected, const std::string& actual)
{
    if (held)
        report.Pass();
    else
        Fail("expected " + expected + ", but " + actual);
}

HWND ScenarioSession::Dialog()
{
    HWND dialog = CurrentDialog();
    if (!dialog) Fail("expected a dialog to be open, but there is none");
    return dialog;
}

HWND ScenarioSession::Control(const scenario::Command& command, size_t arg)
{
    HWND dialog = Dialog();
    // A missing dialog has already failed, so no second failure is added for the control.
    if (!dialog) return nullptr;
    int id = ControlId(command, arg);
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        Fail("expected a control " + std::to_string(id) + " in the dialog " + Quote(WindowText(dialog)) +
             ", but there is none");
    return control;
}

std::wstring ScenarioSession::Path(const std::string& text) const { return ToWindowsPath(Widen(text), m_startFolder); }

int ControlId(const scenario::Command& command, size_t arg)
{
    return static_cast<int>(*scenario::ParseInteger(command.Arg(arg)));
}

std::string Quote(const std::wstring& text) { return "\"" + Narrow(text) + "\""; }

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::string ListText(const std::vector<std::wstring>& items)
{
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + Quote(items[i]);
    return text + "]";
}

} // namespace simhost

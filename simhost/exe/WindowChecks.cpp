// The checks on windows, message boxes and files: check-text, check-enabled,
// check-visible, check-checked, check-image, check-title, check-list,
// check-selected, check-focus, check-message, check-no-message,
// check-exists, check-missing, check-written.
#include <algorithm>
#include <filesystem>

#include "simhost/exe/DialogWindows.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

using scenario::Command;

void CheckText(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        std::wstring actual = WindowText(control);
        std::wstring expected = Widen(c.Arg(1));
        session.Check(actual == expected, "the text of control " + c.Arg(0) + " to be " + Quote(expected), "it is " + Quote(actual));
    }
}

// A state of the control against the command's yes|no.
void CheckState(ScenarioSession& session, const Command& c, bool actual, const std::string& actualWord, const char* yesWord,
                const char* noWord)
{
    bool wanted = *scenario::ParseYesNo(c.Arg(1));
    session.Check(actual == wanted, "control " + c.Arg(0) + " to be " + (wanted ? yesWord : noWord), "it is " + actualWord);
}

void CheckEnabled(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        bool enabled = IsWindowEnabled(control);
        CheckState(session, c, enabled, enabled ? "enabled" : "disabled", "enabled", "disabled");
    }
}

void CheckVisible(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        bool visible = IsWindowVisible(control);
        CheckState(session, c, visible, visible ? "visible" : "hidden", "visible", "hidden");
    }
}

void CheckChecked(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        LRESULT state = SendMessageW(control, BM_GETCHECK, 0, 0);
        CheckState(session, c, state == BST_CHECKED,
                   state == BST_CHECKED ? "checked" : state == BST_INDETERMINATE ? "indeterminate" : "unchecked", "checked",
                   "unchecked");
    }
}

void CheckImage(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        bool wanted = *scenario::ParseYesNo(c.Arg(1));
        bool actual = SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        session.Check(actual == wanted, "control " + c.Arg(0) + (wanted ? " to show a picture" : " to show no picture"),
                      actual ? "it shows one" : "it shows none");
    }
}

void CheckTitle(ScenarioSession& session, const Command& c)
{
    if (HWND dialog = session.Dialog()) {
        std::wstring actual = WindowText(dialog);
        std::wstring expected = Widen(c.Arg(0));
        session.Check(actual == expected, "the dialog's title to be " + Quote(expected), "it is " + Quote(actual));
    }
}

// The list control the command names, of a kind that has rows; else a failure (nullptr).
HWND ListControl(ScenarioSession& session, const Command& c, ListKind& kind)
{
    HWND control = session.Control(c);
    if (!control) return nullptr;
    kind = KindOfList(control);
    if (kind != ListKind::None) return control;
    session.Fail("expected control " + c.Arg(0) + " to be a list box, list view or combo box, but it is a " +
                 Narrow(ClassName(control)));
    return nullptr;
}

void CheckList(ScenarioSession& session, const Command& c)
{
    ListKind kind = ListKind::None;
    if (HWND control = ListControl(session, c, kind)) {
        std::vector<std::wstring> expected;
        for (size_t i = 1; i < c.args.size(); ++i) expected.push_back(Widen(c.Arg(i)));
        auto actual = ListItems(control, kind);
        session.Check(actual == expected, "control " + c.Arg(0) + " to list " + ListText(expected), "it lists " + ListText(actual));
    }
}

void CheckSelected(ScenarioSession& session, const Command& c)
{
    ListKind kind = ListKind::None;
    if (HWND control = ListControl(session, c, kind)) {
        int expected = static_cast<int>(*scenario::ParseInteger(c.Arg(1)));
        int actual = SelectedIndex(control, kind);
        auto describe = [](int index) { return index < 0 ? std::string("no row") : "row " + std::to_string(index); };
        session.Check(actual == expected, "control " + c.Arg(0) + " to have " + describe(expected) + " selected",
                      "it has " + describe(actual) + " selected");
    }
}

void CheckFocus(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        HWND focus = GetFocus();
        bool held = focus && (focus == control || IsChild(control, focus));
        std::string actual = "the focus is on nothing";
        if (focus) {
            int focusId = GetDlgCtrlID(focus);
            actual = "the focus is on " + (IsDialogWindow(focus) ? std::string("the dialog") : "control " + std::to_string(focusId)) +
                     " (" + Narrow(ClassName(focus)) + ")";
        }
        session.Check(held, "the focus to be on control " + c.Arg(0), actual);
    }
}

// The texts of the message boxes shown since the last message check.
std::vector<std::wstring> UncheckedMessages(const ScenarioSession& session)
{
    std::vector<std::wstring> shown;
    const auto& messages = session.report.messages;
    for (size_t i = session.checkedMessages; i < messages.size(); ++i) shown.push_back(Widen(messages[i].text));
    return shown;
}

void CheckMessage(ScenarioSession& session, const Command& c)
{
    const std::string& expected = c.Arg(0);
    const auto& messages = session.report.messages;
    auto found = std::find_if(messages.begin() + static_cast<std::ptrdiff_t>(session.checkedMessages), messages.end(),
                              [&](const scenario::MessageRecord& m) { return m.text == expected; });
    if (found != messages.end()) {
        session.checkedMessages = static_cast<size_t>(found - messages.begin()) + 1;
        session.report.Pass();
        return;
    }
    auto shown = UncheckedMessages(session);
    session.Fail("expected a message box saying " + Quote(expected) + ", but " +
                 (shown.empty() ? std::string("none was shown") : "the message boxes said " + ListText(shown)));
}

void CheckNoMessage(ScenarioSession& session, const Command&)
{
    auto shown = UncheckedMessages(session);
    session.checkedMessages = session.report.messages.size();
    session.Check(shown.empty(), "no message box", "the message boxes said " + ListText(shown));
}

void CheckExistence(ScenarioSession& session, const Command& c, bool wanted)
{
    std::wstring path = session.Path(c.Arg(0));
    bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    session.Check(exists == wanted, Quote(path) + (wanted ? " to exist" : " not to exist"), exists ? "it exists" : "it does not exist");
}

void CheckExists(ScenarioSession& session, const Command& c)
{
    CheckExistence(session, c, true);
}

void CheckMissing(ScenarioSession& session, const Command& c)
{
    CheckExistence(session, c, false);
}

void CheckWritten(ScenarioSession& session, const Command& c)
{
    std::wstring path = session.Path(c.Arg(0));
    if (session.watch.Folders().empty())
        return session.Fail("expected " + Quote(path) + " to be written, but no folder is watched (watch-folder)");
    auto changes = session.watch.Changes();
    std::filesystem::path wanted = std::filesystem::path(path).lexically_normal();
    bool written = std::any_of(changes.begin(), changes.end(), [&](const std::string& file) {
        std::u8string name(file.begin(), file.end());
        return _wcsicmp(std::filesystem::path(name).lexically_normal().c_str(), wanted.c_str()) == 0;
    });
    std::vector<std::wstring> names;
    for (const auto& file : changes) names.push_back(Widen(file));
    session.Check(written, Quote(path) + " to be written during the run", "the files written are " + ListText(names));
}

const CommandEntry kCommands[] = {
    {"check-text", CheckText},
    {"check-enabled", CheckEnabled},
    {"check-visible", CheckVisible},
    {"check-checked", CheckChecked},
    {"check-image", CheckImage},
    {"check-title", CheckTitle},
    {"check-list", CheckList},
    {"check-selected", CheckSelected},
    {"check-focus", CheckFocus},
    {"check-message", CheckMessage},
    {"check-no-message", CheckNoMessage},
    {"check-exists", CheckExists},
    {"check-missing", CheckMissing},
    {"check-written", CheckWritten},
};

} // namespace

std::span<const CommandEntry> WindowCheckCommands()
{
    return kCommands;
}

} // namespace simhost

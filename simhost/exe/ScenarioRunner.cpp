#include "simhost/exe/ScenarioRunner.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <commctrl.h>

#include "framework/AfxWin.h"
#include "framework/ErrorReport.h"
#include "framework/PromptSeam.h"
#include "hostapi/HostUi.h"
#include "simhost/HostControl.h"
#include "simhost/exe/CommonDocuments.h"
#include "simhost/exe/GraphicsWindow.h"
#include "simhost/exe/Plugins.h"
#include "simhost/exe/ScenarioPart.h"
#include "simhost/exe/Screenshot.h"
#include "simhost/exe/WinText.h"
#include "simhost/scenario/FileWatch.h"
#include "simhost/scenario/PromptAnswers.h"
#include "simhost/scenario/ScenarioScript.h"

namespace simhost {

namespace {

using scenario::AnswerKind;
using scenario::Command;
using scenario::QueuedAnswer;
using scenario::ScenarioError;

// How often the timer looks for the next step while a loop other than the
// host's (a modal dialog's) runs, in milliseconds.
constexpr UINT kStepTimerMs = 25;
// How long a command that needs the plug-in to have returned waits for it.
constexpr ULONGLONG kReturnWaitMs = 15000;
// How long a dialog may take to close after the last command.
constexpr ULONGLONG kEndGraceMs = 3000;
// The whole scenario's default time limit, in seconds (`timeout` changes it).
constexpr long long kDefaultTimeoutSeconds = 120;

std::string Quote(const std::wstring& text)
{
    return "\"" + Narrow(text) + "\"";
}

std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string ListText(const std::vector<std::wstring>& items)
{
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + Quote(items[i]);
    return text + "]";
}

bool IsDialogWindow(HWND window)
{
    return ClassName(window) == L"#32770";
}

// The dialogs of this thread that are shown, topmost first.
std::vector<HWND> ShownDialogs()
{
    std::vector<HWND> dialogs;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            if (IsWindowVisible(window) && IsDialogWindow(window))
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

// The dialog a user would work in: the topmost enabled one (a modal dialog
// disables its owner), else the topmost shown one.
HWND CurrentDialog()
{
    auto dialogs = ShownDialogs();
    for (HWND dialog : dialogs)
        if (IsWindowEnabled(dialog)) return dialog;
    return dialogs.empty() ? nullptr : dialogs.front();
}

enum class ListKind { None, ListBox, ListView, ComboBox };

ListKind KindOfList(HWND control)
{
    std::wstring name = ClassName(control);
    if (_wcsicmp(name.c_str(), L"ListBox") == 0) return ListKind::ListBox;
    if (_wcsicmp(name.c_str(), WC_LISTVIEWW) == 0) return ListKind::ListView;
    if (_wcsicmp(name.c_str(), L"ComboBox") == 0) return ListKind::ComboBox;
    return ListKind::None;
}

std::vector<std::wstring> ListItems(HWND control, ListKind kind)
{
    std::vector<std::wstring> items;
    if (kind == ListKind::ListBox || kind == ListKind::ComboBox) {
        UINT countMessage = kind == ListKind::ListBox ? LB_GETCOUNT : CB_GETCOUNT;
        UINT lengthMessage = kind == ListKind::ListBox ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
        UINT textMessage = kind == ListKind::ListBox ? LB_GETTEXT : CB_GETLBTEXT;
        int count = static_cast<int>(SendMessageW(control, countMessage, 0, 0));
        for (int i = 0; i < count; ++i) {
            int length = static_cast<int>(SendMessageW(control, lengthMessage, i, 0));
            std::vector<wchar_t> buffer(static_cast<size_t>(std::max(length, 0)) + 1);
            SendMessageW(control, textMessage, i, reinterpret_cast<LPARAM>(buffer.data()));
            items.emplace_back(buffer.data());
        }
    } else if (kind == ListKind::ListView) {
        int count = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::vector<wchar_t> buffer(1024);
            LVITEMW item{};
            item.iSubItem = 0;
            item.pszText = buffer.data();
            item.cchTextMax = static_cast<int>(buffer.size());
            SendMessageW(control, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            items.emplace_back(buffer.data());
        }
    }
    return items;
}

int SelectedIndex(HWND control, ListKind kind)
{
    switch (kind) {
    case ListKind::ListBox: return static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
    case ListKind::ComboBox: return static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    case ListKind::ListView: return static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    case ListKind::None: break;
    }
    return -1;
}

std::wstring MenuItemText(HMENU menu, UINT position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

// "Add (1001), Delete (1002)": the items of a menu, for messages.
std::string DescribeMenu(HMENU menu)
{
    std::string text;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        UINT id = GetMenuItemID(menu, i);
        if (id == 0) continue; // separator
        if (!text.empty()) text += ", ";
        std::wstring label = MenuItemText(menu, static_cast<UINT>(i));
        label.erase(std::remove(label.begin(), label.end(), L'&'), label.end());
        text += Narrow(label) + (id == static_cast<UINT>(-1) ? " (submenu)" : " (" + std::to_string(id) + ")");
    }
    return text.empty() ? "no items" : text;
}

class Runner;
Runner* g_runner = nullptr;

class Runner {
public:
    explicit Runner(const RunnerOptions& options) : m_options(options) {}

    int Run();

    void Step() noexcept;
    void OnMenuMessage(const CWPSTRUCT& message) noexcept;
    std::optional<PromptAnswer> Answer(const PromptRequest& request);

private:
    // Where messages about the current command point.
    std::string Where() const { return m_current ? m_current->Where() : m_report.scenario; }
    void Fail(const std::string& what);
    void Check(bool held, const std::string& expected, const std::string& actual);

    void Execute(const Command& command);
    void ExecuteRecorded(const Command& command);
    void DoRun(const Command& command);
    void QueueFollowingMenuChoices();
    void Finish();

    // Control lookups; a missing dialog or control is a failure (nullptr).
    HWND Dialog();
    HWND Control(const Command& command, size_t arg = 0);
    int Id(const Command& command, size_t arg = 0) const { return static_cast<int>(*scenario::ParseInteger(command.Arg(arg))); }
    std::wstring Path(const std::string& text) const { return ToWindowsPath(Widen(text), m_options.startFolder); }
    void FocusControl(HWND dialog, HWND control);

    void Click(const Command& command);
    void Type(const Command& command);
    void Select(const Command& command);
    void Key(const Command& command);
    void ContextMenu(const Command& command);
    void ToolCommand(const Command& command);
    void Pump(ULONGLONG milliseconds);
    PartCommandContext PartContext();

    RunnerOptions m_options;
    scenario::Script m_script;
    scenario::ScenarioReport m_report;
    scenario::PromptAnswerQueue m_answers;
    scenario::FileWatch m_watch;
    CommonDocumentsRedirect m_commonDocuments;

    size_t m_next = 0;                 // the next command to run
    const Command* m_current = nullptr;
    std::vector<std::string> m_status; // per command: "ok", "failed", "" (not run)
    bool m_inPlugin = false;
    std::wstring m_pluginName;
    bool m_stopped = false;            // a scenario error: no further commands
    bool m_endReported = false;
    ULONGLONG m_endSince = 0;          // when the steps ran out while the plug-in still ran
    ULONGLONG m_waitUntil = 0;         // `wait`: no step before this tick
    ULONGLONG m_returnWaitStart = 0;   // a command waits for the plug-in to return
    bool m_commandFailed = false;
    bool m_releaseShift = false;
    size_t m_checkedMessages = 0;      // messages before this index were matched by check-message

    // Context menus.
    struct MenuChoice {
        int id = 0;
        bool cancel = false;
        std::string where;
    };
    std::deque<MenuChoice> m_menuChoices;
    int m_menuDepth = 0;               // inside a menu loop
    bool m_menuDecided = false;
    HWND m_menuOwner = nullptr;
    std::optional<int> m_menuCommand;  // posted to the owner when the menu closes
    HHOOK m_hook = nullptr;
};

LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && g_runner) g_runner->OnMenuMessage(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_runner) g_runner->Step();
}

void Runner::Fail(const std::string& what)
{
    std::string message = "scenario " + Where() + ": " + what;
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    m_report.Fail(message);
    m_commandFailed = true;
}

void Runner::Check(bool held, const std::string& expected, const std::string& actual)
{
    if (held)
        m_report.Pass();
    else
        Fail("expected " + expected + ", but " + actual);
}

HWND Runner::Dialog()
{
    HWND dialog = CurrentDialog();
    if (!dialog) Fail("expected a dialog to be open, but there is none");
    return dialog;
}

HWND Runner::Control(const Command& command, size_t arg)
{
    HWND dialog = Dialog();
    if (!dialog) return nullptr;
    int id = Id(command, arg);
    HWND control = GetDlgItem(dialog, id);
    if (!control) Fail("expected a control " + std::to_string(id) + " in the dialog " + Quote(WindowText(dialog)) + ", but there is none");
    return control;
}

void Runner::FocusControl(HWND dialog, HWND control)
{
    // As the dialog manager moves the focus (default button and all).
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    if (GetFocus() != control && !IsChild(control, GetFocus())) SetFocus(control);
}

std::optional<PromptAnswer> Runner::Answer(const PromptRequest& request)
{
    PromptAnswer answer;
    answer.answered = true;
    std::string caption = Narrow(request.caption.GetString());
    std::string text = Narrow(request.text.GetString());
    auto unexpected = [&]() { Fail("unexpected prompt: " + caption + ": " + text); };

    if (request.kind == PromptKind::MessageBox) {
        UINT type = request.buttons & MB_TYPEMASK;
        std::vector<std::pair<std::string, int>> buttons;
        switch (type) {
        case MB_OKCANCEL: buttons = {{"ok", IDOK}, {"cancel", IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE: buttons = {{"abort", IDABORT}, {"retry", IDRETRY}, {"ignore", IDIGNORE}}; break;
        case MB_YESNOCANCEL: buttons = {{"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}}; break;
        case MB_YESNO: buttons = {{"yes", IDYES}, {"no", IDNO}}; break;
        case MB_RETRYCANCEL: buttons = {{"retry", IDRETRY}, {"cancel", IDCANCEL}}; break;
        default: buttons = {{"ok", IDOK}}; break;
        }
        std::string given;
        if (auto queued = m_answers.Take(AnswerKind::MessageBox)) {
            given = queued->value;
            auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.first == given; });
            if (it == buttons.end()) {
                std::string names;
                for (const auto& b : buttons) names += (names.empty() ? "" : ", ") + b.first;
                Fail("expected the message box " + Quote(text) + " to have a " + given + " button (answer at " +
                     queued->where + "), but it has " + names);
                it = buttons.end() - 1;
                given = it->first;
            }
            answer.button = it->second;
        } else {
            unexpected();
            // Cancel, else No, else the only button.
            auto pick = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.first == "cancel"; });
            if (pick == buttons.end())
                pick = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.first == "no"; });
            if (pick == buttons.end()) pick = buttons.begin();
            answer.button = pick->second;
            given = pick->first + " (unexpected)";
        }
        answer.accepted = answer.button == IDOK || answer.button == IDYES;
        m_report.messages.push_back({text, caption, given});
        return answer;
    }

    AnswerKind kind = AnswerKind::Prompt;
    switch (request.kind) {
    case PromptKind::OpenFile: kind = AnswerKind::OpenFile; break;
    case PromptKind::SaveFile: kind = AnswerKind::SaveFile; break;
    case PromptKind::ChooseFolder: kind = AnswerKind::Folder; break;
    default: kind = AnswerKind::Prompt; break;
    }
    std::string tag = Narrow(request.tag.GetString());
    std::string given;
    std::optional<QueuedAnswer> queued;
    // The host's part chooser is a file prompt with a tag: `answer open-part`
    // answers it, else `answer open-file`.
    if (kind == AnswerKind::OpenFile && !tag.empty()) {
        queued = m_answers.Take(AnswerKind::Prompt, tag);
        if (queued) kind = AnswerKind::Prompt;
    }
    if (!queued) queued = m_answers.Take(kind, tag);
    if (queued) {
        if (queued->cancel) {
            answer.accepted = false;
            given = "cancel";
        } else {
            answer.accepted = true;
            const bool isPath = kind != AnswerKind::Prompt || tag == "open-part";
            std::wstring value = isPath ? Path(queued->value) : Widen(queued->value);
            answer.text = value.c_str();
            given = Narrow(value);
        }
    } else {
        unexpected();
        answer.accepted = false;
        given = "cancel (unexpected)";
    }
    std::string kindName = scenario::AnswerKindName(kind);
    if (kind == AnswerKind::Prompt) kindName += " " + tag;
    m_report.prompts.push_back({kindName, caption, text, given});
    return answer;
}

void Runner::OnMenuMessage(const CWPSTRUCT& message) noexcept
{
    try {
        switch (message.message) {
        case WM_ENTERMENULOOP:
            ++m_menuDepth;
            break;
        case WM_EXITMENULOOP:
            if (m_menuDepth > 0) --m_menuDepth;
            if (m_menuDepth == 0) m_menuDecided = false;
            break;
        case WM_INITMENUPOPUP: {
            if (m_menuDecided || HIWORD(message.lParam)) break; // a submenu, or the system menu
            m_menuDecided = true;
            m_menuOwner = message.hwnd;
            m_menuCommand.reset();
            HMENU menu = reinterpret_cast<HMENU>(message.wParam);
            if (m_menuChoices.empty()) {
                Fail("unexpected menu: " + DescribeMenu(menu) + " (it was closed)");
                break;
            }
            MenuChoice choice = m_menuChoices.front();
            m_menuChoices.pop_front();
            if (choice.cancel) break;
            UINT state = GetMenuState(menu, static_cast<UINT>(choice.id), MF_BYCOMMAND);
            if (state == static_cast<UINT>(-1)) {
                Fail("expected the menu to hold command " + std::to_string(choice.id) + " (chosen at " + choice.where +
                     "), but it holds " + DescribeMenu(menu));
            } else if (state & (MF_GRAYED | MF_DISABLED)) {
                Fail("expected menu command " + std::to_string(choice.id) + " (chosen at " + choice.where +
                     ") to be enabled, but it is disabled");
            } else {
                m_menuCommand = choice.id;
                m_report.Pass();
            }
            break;
        }
        case WM_ENTERIDLE:
            // The menu is up and waits for the user: close it and give its owner the command.
            if (message.wParam == MSGF_MENU && m_menuDecided && m_menuOwner) {
                HWND owner = m_menuOwner;
                m_menuOwner = nullptr;
                EndMenu();
                if (m_menuCommand) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(*m_menuCommand, 0), 0);
                m_menuCommand.reset();
            }
            break;
        default: break;
        }
    } catch (...) {
    }
}

void Runner::Step() noexcept
{
    try {
        if (!m_inPlugin || m_menuDepth > 0) return;
        if (m_releaseShift) {
            BYTE keys[256];
            if (GetKeyboardState(keys)) {
                keys[VK_SHIFT] = keys[VK_LSHIFT] = 0;
                SetKeyboardState(keys);
            }
            m_releaseShift = false;
        }
        if (GetTickCount64() < m_waitUntil) return;
        if (m_stopped || m_next >= m_script.commands.size()) {
            // A dialog that is closing may need a few more messages: give it a moment.
            if (m_endSince == 0) m_endSince = GetTickCount64();
            if (!m_stopped && GetTickCount64() - m_endSince < kEndGraceMs) return;
            if (!m_endReported && !m_stopped) {
                m_endReported = true;
                m_current = nullptr;
                Fail("the scenario ended while the dialog of " + Narrow(m_pluginName) + " is still open; the host ended the wait");
            }
            // Close modal dialogs of the plug-in, then end the host's wait.
            HWND dialog = CurrentDialog();
            auto dialogs = ShownDialogs();
            if (dialog && dialogs.size() > 1) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            HostEndWait();
            return;
        }
        const Command& command = m_script.commands[m_next];
        if (command.name == "run" || command.name == "expect-return") {
            // These wait until the plug-in has returned.
            if (m_returnWaitStart == 0) m_returnWaitStart = GetTickCount64();
            if (GetTickCount64() - m_returnWaitStart > kReturnWaitMs) {
                m_current = &command;
                Fail("expected " + Narrow(m_pluginName) + " to return from m_main, but its dialog is still open after " +
                     std::to_string(kReturnWaitMs / 1000) + " s; the host ended the wait");
                m_returnWaitStart = 0;
                HostEndWait();
            }
            return;
        }
        m_returnWaitStart = 0;
        ++m_next;
        ExecuteRecorded(command);
    } catch (const ScenarioError& e) {
        m_report.error = e.what();
        std::printf("%s\n", e.what());
        m_stopped = true;
        HostEndWait();
    } catch (const std::exception& e) {
        m_report.error = "scenario " + Where() + ": " + e.what();
        std::printf("%s\n", m_report.error.c_str());
        m_stopped = true;
        HostEndWait();
    } catch (...) {
        m_report.error = "scenario " + Where() + ": an unknown error";
        m_stopped = true;
        HostEndWait();
    }
}

void Runner::ExecuteRecorded(const Command& command)
{
    size_t index = static_cast<size_t>(&command - m_script.commands.data());
    const Command* previous = m_current;
    m_current = &command;
    m_commandFailed = false;
    m_status[index] = "running";
    try {
        Execute(command);
    } catch (const ScenarioError&) {
        m_status[index] = "error";
        throw;
    } catch (const std::exception& e) {
        m_status[index] = "error";
        throw ScenarioError(command.file, command.line, e.what());
    }
    m_status[index] = m_commandFailed ? "failed" : "ok";
    m_current = previous;
}

void Runner::QueueFollowingMenuChoices()
{
    while (m_next < m_script.commands.size() && m_script.commands[m_next].name == "choose-menu") {
        const Command& choice = m_script.commands[m_next];
        ++m_next;
        ExecuteRecorded(choice);
    }
}

void Runner::Click(const Command& command)
{
    HWND control = Control(command);
    if (!control) return;
    int id = Id(command);
    if (!IsWindowVisible(control)) return Fail("expected control " + std::to_string(id) + " to be visible for a click, but it is hidden");
    if (!IsWindowEnabled(control)) return Fail("expected control " + std::to_string(id) + " to be enabled for a click, but it is disabled");
    QueueFollowingMenuChoices();
    // The button takes the focus and notifies its dialog, as under the mouse.
    SendMessageW(control, BM_CLICK, 0, 0);
}

void Runner::Type(const Command& command)
{
    HWND control = Control(command);
    if (!control) return;
    int id = Id(command);
    if (!IsWindowEnabled(control)) return Fail("expected control " + std::to_string(id) + " to be enabled for typing, but it is disabled");
    HWND dialog = GetParent(control);
    FocusControl(dialog, control);
    std::wstring text = Widen(command.Arg(1));
    // Replace the whole text as a user's typing does: the edit itself tells
    // its dialog (EN_UPDATE, EN_CHANGE) and keeps its text limit.
    SendMessageW(control, EM_SETSEL, 0, -1);
    SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    if (WindowText(control) != text) {
        // Not an edit (or one that refused): set the text and notify.
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void Runner::Select(const Command& command)
{
    HWND control = Control(command);
    if (!control) return;
    int id = Id(command);
    ListKind kind = KindOfList(control);
    if (kind == ListKind::None)
        return Fail("expected control " + std::to_string(id) + " to be a list box, list view or combo box, but it is a " +
                    Narrow(ClassName(control)));
    if (!IsWindowEnabled(control)) return Fail("expected control " + std::to_string(id) + " to be enabled for a selection, but it is disabled");
    auto items = ListItems(control, kind);
    int index = -1;
    if (command.args[1].quoted) {
        std::wstring wanted = Widen(command.Arg(1));
        auto it = std::find(items.begin(), items.end(), wanted);
        if (it == items.end())
            return Fail("expected control " + std::to_string(id) + " to list " + Quote(wanted) + ", but it lists " + ListText(items));
        index = static_cast<int>(it - items.begin());
    } else {
        index = static_cast<int>(*scenario::ParseInteger(command.Arg(1)));
        if (index >= static_cast<int>(items.size()))
            return Fail("expected control " + std::to_string(id) + " to have a row " + std::to_string(index) + ", but it has " +
                        std::to_string(items.size()) + " rows");
    }
    HWND dialog = GetParent(control);
    FocusControl(dialog, control);
    QueueFollowingMenuChoices();
    switch (kind) {
    case ListKind::ListBox:
        SendMessageW(control, LB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
        break;
    case ListKind::ComboBox:
        SendMessageW(control, CB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
        break;
    case ListKind::ListView: {
        // The list view tells its dialog itself (LVN_ITEMCHANGED) for each row whose state changes.
        LVITEMW clear{};
        clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        clear.state = 0;
        SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
        LVITEMW set{};
        set.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        set.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(control, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&set));
        SendMessageW(control, LVM_SETSELECTIONMARK, 0, index);
        SendMessageW(control, LVM_ENSUREVISIBLE, index, FALSE);
        break;
    }
    case ListKind::None: break;
    }
}

void Runner::Key(const Command& command)
{
    const std::string& name = command.Arg(0);
    struct KeyInfo {
        const char* name;
        UINT vk;
        wchar_t ch; // 0: no WM_CHAR
    };
    static const KeyInfo keys[] = {
        {"enter", VK_RETURN, L'\r'}, {"escape", VK_ESCAPE, 0x1b}, {"tab", VK_TAB, L'\t'}, {"shift-tab", VK_TAB, L'\t'},
        {"space", VK_SPACE, L' '},   {"up", VK_UP, 0},            {"down", VK_DOWN, 0},  {"left", VK_LEFT, 0},
        {"right", VK_RIGHT, 0},      {"delete", VK_DELETE, 0},
    };
    const KeyInfo* key = nullptr;
    for (const auto& k : keys)
        if (name == k.name) key = &k;
    if (!key) throw ScenarioError(command.file, command.line, "unknown key " + name);
    HWND target = GetFocus();
    if (!target) target = Dialog();
    if (!target) return;
    QueueFollowingMenuChoices();
    if (name == "shift-tab") {
        // The dialog manager asks the keyboard state for Shift; posted keys do not change it.
        BYTE state[256];
        if (GetKeyboardState(state)) {
            state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
            SetKeyboardState(state);
            m_releaseShift = true;
        }
    }
    UINT scan = MapVirtualKeyW(key->vk, MAPVK_VK_TO_VSC);
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    LPARAM up = down | (1LL << 30) | (1LL << 31);
    // Posted, so that the host's loop gives them to the dialog manager (IsDialogMessage).
    PostMessageW(target, WM_KEYDOWN, key->vk, down);
    if (key->ch) PostMessageW(target, WM_CHAR, key->ch, down);
    PostMessageW(target, WM_KEYUP, key->vk, up);
}

void Runner::ContextMenu(const Command& command)
{
    HWND control = Control(command);
    if (!control) return;
    QueueFollowingMenuChoices();
    RECT rect{};
    GetWindowRect(control, &rect);
    int x = (rect.left + rect.right) / 2;
    int y = (rect.top + rect.bottom) / 2;
    // A right click: the control (or, by default, its dialog) gets WM_CONTEXTMENU.
    SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(x, y));
}

void Runner::ToolCommand(const Command& command)
{
    HWND dialog = Dialog();
    if (!dialog) return;
    int id = Id(command);
    // A tool bar button with the command must be enabled; the command comes from its tool bar.
    HWND from = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (_wcsicmp(ClassName(child).c_str(), TOOLBARCLASSNAMEW) != 0) continue;
        if (SendMessageW(child, TB_COMMANDTOINDEX, id, 0) < 0) continue;
        if (!SendMessageW(child, TB_ISBUTTONENABLED, id, 0))
            return Fail("expected tool bar command " + std::to_string(id) + " to be enabled, but it is disabled");
        from = child;
        break;
    }
    QueueFollowingMenuChoices();
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(from));
}

void Runner::Pump(ULONGLONG milliseconds)
{
    ULONGLONG end = GetTickCount64() + milliseconds;
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            if (!AfxPreTranslateDialogMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        ULONGLONG now = GetTickCount64();
        if (now >= end) return;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 50)), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

void Runner::DoRun(const Command& command)
{
    std::wstring name = Widen(command.Arg(0));
    Plugin plugin;
    try {
        plugin = LoadPlugin(name);
    } catch (const std::exception& e) {
        throw ScenarioError(command.file, command.line, e.what());
    }
    m_report.plugin = command.Arg(0);
    m_report.returned = false;
    m_pluginName = name;
    m_inPlugin = true;
    m_endReported = false;
    m_endSince = 0;
    HostSetIdleHook([](void* runner) { static_cast<Runner*>(runner)->Step(); }, this);
    UINT_PTR timer = SetTimer(nullptr, 0, kStepTimerMs, StepTimer);
    int result = 0;
    try {
        result = plugin.main(nullptr);
    } catch (...) {
        KillTimer(nullptr, timer);
        HostSetIdleHook(nullptr, nullptr);
        m_inPlugin = false;
        throw std::runtime_error("m_main of " + command.Arg(0) + " let an exception escape");
    }
    KillTimer(nullptr, timer);
    HostSetIdleHook(nullptr, nullptr);
    m_inPlugin = false;
    m_returnWaitStart = 0;
    m_report.returned = true;
    m_report.returnValue = static_cast<unsigned>(result);
    // A window the plug-in left behind would take the next run's commands.
    for (HWND dialog : ShownDialogs())
        Fail("expected " + command.Arg(0) + " to close its dialogs when m_main returned, but " + Quote(WindowText(dialog)) + " is still shown");
}

void Runner::Execute(const Command& c)
{
    const std::string& n = c.name;
    if (n == "library-folder") {
        m_commonDocuments.Redirect(Path(c.Arg(0)));
    } else if (n == "watch-folder") {
        std::wstring folder = Path(c.Arg(0));
        // Made when missing, so that the run can write into it.
        if (!MakeFolders(folder)) throw ScenarioError(c.file, c.line, "cannot make the folder " + Narrow(folder));
        m_watch.Watch(std::filesystem::path(folder));
    } else if (n == "timeout") {
        // Handled before the run starts (the watchdog reads it).
    } else if (n == "run") {
        DoRun(c);
    } else if (n == "expect-return") {
        uint32_t expected = *scenario::ParseHex(c.Arg(0));
        if (!m_report.returned)
            Fail("expected m_main to return " + scenario::FormatHex(expected) + ", but no plug-in has returned");
        else
            Check(m_report.returnValue == expected, "m_main to return " + scenario::FormatHex(expected),
                  "it returned " + scenario::FormatHex(m_report.returnValue));
    } else if (n == "click") {
        Click(c);
    } else if (n == "type") {
        Type(c);
    } else if (n == "select") {
        Select(c);
    } else if (n == "key") {
        Key(c);
    } else if (n == "focus") {
        if (HWND control = Control(c)) FocusControl(GetParent(control), control);
    } else if (n == "context-menu") {
        ContextMenu(c);
    } else if (n == "choose-menu") {
        MenuChoice choice;
        choice.id = Id(c);
        choice.where = c.Where();
        m_menuChoices.push_back(choice);
    } else if (n == "command") {
        ToolCommand(c);
    } else if (n == "end-wait") {
        HostEndWait();
    } else if (n == "wait") {
        auto ms = static_cast<ULONGLONG>(*scenario::ParseInteger(c.Arg(0)));
        if (m_inPlugin)
            m_waitUntil = GetTickCount64() + ms;
        else
            Pump(ms);
    } else if (n == "answer") {
        QueuedAnswer answer;
        answer.where = c.Where();
        if (auto kind = scenario::AnswerKindFromName(c.Arg(0))) {
            answer.kind = *kind;
        } else {
            // The host's own prompts on the part: select-geometry, pick-point,
            // open-part, dynamic-xform; the answer is the rest of the line.
            answer.kind = AnswerKind::Prompt;
            answer.tag = c.Arg(0);
            if (c.args.size() == 2 && c.Arg(1) == "cancel" && !c.args[1].quoted) {
                answer.cancel = true;
            } else {
                for (size_t i = 1; i < c.args.size(); ++i) answer.value += (i > 1 ? " " : "") + c.Arg(i);
            }
            m_answers.Push(answer);
            return;
        }
        if (answer.kind == AnswerKind::Prompt) {
            answer.tag = c.Arg(1);
            answer.value = c.Arg(2);
        } else if (answer.kind != AnswerKind::MessageBox && c.Arg(1) == "cancel" && !c.args[1].quoted) {
            answer.cancel = true;
        } else {
            answer.value = c.Arg(1);
        }
        m_answers.Push(answer);
    } else if (n == "check-text") {
        if (HWND control = Control(c)) {
            std::wstring actual = WindowText(control);
            std::wstring expected = Widen(c.Arg(1));
            Check(actual == expected, "the text of control " + c.Arg(0) + " to be " + Quote(expected), "it is " + Quote(actual));
        }
    } else if (n == "check-enabled" || n == "check-visible" || n == "check-checked") {
        if (HWND control = Control(c)) {
            bool wanted = *scenario::ParseYesNo(c.Arg(1));
            bool actual;
            std::string what;
            if (n == "check-enabled") {
                actual = IsWindowEnabled(control);
                what = actual ? "enabled" : "disabled";
            } else if (n == "check-visible") {
                actual = IsWindowVisible(control);
                what = actual ? "visible" : "hidden";
            } else {
                LRESULT state = SendMessageW(control, BM_GETCHECK, 0, 0);
                actual = state == BST_CHECKED;
                what = state == BST_CHECKED ? "checked" : state == BST_INDETERMINATE ? "indeterminate" : "unchecked";
            }
            std::string wantedWord = n == "check-enabled" ? (wanted ? "enabled" : "disabled")
                                     : n == "check-visible" ? (wanted ? "visible" : "hidden")
                                                            : (wanted ? "checked" : "unchecked");
            Check(actual == wanted, "control " + c.Arg(0) + " to be " + wantedWord, "it is " + what);
        }
    } else if (n == "check-image") {
        if (HWND control = Control(c)) {
            bool wanted = *scenario::ParseYesNo(c.Arg(1));
            bool actual = SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
            Check(actual == wanted, "control " + c.Arg(0) + (wanted ? " to show a picture" : " to show no picture"),
                  actual ? "it shows one" : "it shows none");
        }
    } else if (n == "delete-file") {
        std::wstring path = Path(c.Arg(0));
        if (!DeleteFileW(path.c_str()))
            Fail("expected to delete " + Quote(path) + ", but it could not be deleted (error " +
                 std::to_string(GetLastError()) + ")");
    } else if (n == "check-title") {
        if (HWND dialog = Dialog()) {
            std::wstring actual = WindowText(dialog);
            std::wstring expected = Widen(c.Arg(0));
            Check(actual == expected, "the dialog's title to be " + Quote(expected), "it is " + Quote(actual));
        }
    } else if (n == "check-list") {
        if (HWND control = Control(c)) {
            ListKind kind = KindOfList(control);
            if (kind == ListKind::None)
                return Fail("expected control " + c.Arg(0) + " to be a list box, list view or combo box, but it is a " +
                            Narrow(ClassName(control)));
            std::vector<std::wstring> expected;
            for (size_t i = 1; i < c.args.size(); ++i) expected.push_back(Widen(c.Arg(i)));
            auto actual = ListItems(control, kind);
            Check(actual == expected, "control " + c.Arg(0) + " to list " + ListText(expected), "it lists " + ListText(actual));
        }
    } else if (n == "check-selected") {
        if (HWND control = Control(c)) {
            ListKind kind = KindOfList(control);
            if (kind == ListKind::None)
                return Fail("expected control " + c.Arg(0) + " to be a list box, list view or combo box, but it is a " +
                            Narrow(ClassName(control)));
            int expected = static_cast<int>(*scenario::ParseInteger(c.Arg(1)));
            int actual = SelectedIndex(control, kind);
            auto describe = [](int index) { return index < 0 ? std::string("no row") : "row " + std::to_string(index); };
            Check(actual == expected, "control " + c.Arg(0) + " to have " + describe(expected) + " selected",
                  "it has " + describe(actual) + " selected");
        }
    } else if (n == "check-focus") {
        if (HWND control = Control(c)) {
            HWND focus = GetFocus();
            bool held = focus && (focus == control || IsChild(control, focus));
            std::string actual = "the focus is on nothing";
            if (focus) {
                int focusId = GetDlgCtrlID(focus);
                actual = "the focus is on " + (IsDialogWindow(focus) ? std::string("the dialog") : "control " + std::to_string(focusId)) +
                         " (" + Narrow(ClassName(focus)) + ")";
            }
            Check(held, "the focus to be on control " + c.Arg(0), actual);
        }
    } else if (n == "check-message") {
        std::string expected = c.Arg(0);
        size_t found = m_report.messages.size();
        for (size_t i = m_checkedMessages; i < m_report.messages.size(); ++i)
            if (m_report.messages[i].text == expected) {
                found = i;
                break;
            }
        if (found < m_report.messages.size()) {
            m_checkedMessages = found + 1;
            m_report.Pass();
        } else {
            std::vector<std::wstring> shown;
            for (size_t i = m_checkedMessages; i < m_report.messages.size(); ++i)
                shown.push_back(Widen(m_report.messages[i].text));
            Fail("expected a message box saying " + Quote(expected) + ", but " +
                 (shown.empty() ? std::string("none was shown") : "the message boxes said " + ListText(shown)));
        }
    } else if (n == "check-no-message") {
        std::vector<std::wstring> shown;
        for (size_t i = m_checkedMessages; i < m_report.messages.size(); ++i) shown.push_back(Widen(m_report.messages[i].text));
        m_checkedMessages = m_report.messages.size();
        Check(shown.empty(), "no message box", "the message boxes said " + ListText(shown));
    } else if (n == "check-exists" || n == "check-missing") {
        std::wstring path = Path(c.Arg(0));
        bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        bool wanted = n == "check-exists";
        Check(exists == wanted, Quote(path) + (wanted ? " to exist" : " not to exist"), exists ? "it exists" : "it does not exist");
    } else if (n == "check-written") {
        std::wstring path = Path(c.Arg(0));
        auto changes = m_watch.Changes();
        std::filesystem::path wanted = std::filesystem::path(path).lexically_normal();
        bool written = std::any_of(changes.begin(), changes.end(), [&](const std::string& file) {
            std::u8string name(file.begin(), file.end());
            return _wcsicmp(std::filesystem::path(name).lexically_normal().c_str(), wanted.c_str()) == 0;
        });
        std::vector<std::wstring> names;
        for (const auto& file : changes) names.push_back(Widen(file));
        if (m_watch.Folders().empty())
            Fail("expected " + Quote(path) + " to be written, but no folder is watched (watch-folder)");
        else
            Check(written, Quote(path) + " to be written during the run", "the files written are " + ListText(names));
    } else if (n == "screenshot") {
        HWND window = nullptr;
        if (c.Arg(0) == "dialog" && !c.args[0].quoted)
            window = Dialog();
        else if (c.Arg(0) == "main" && !c.args[0].quoted)
            window = get_MainFrame() ? get_MainFrame()->GetSafeHwnd() : nullptr;
        else if (c.Arg(0) == "graphics" && !c.args[0].quoted)
            window = simhost::GraphicsWindow();
        else
            window = Control(c);
        if (!window) {
            if (!m_commandFailed) Fail("expected a window to take a screenshot of, but there is none");
            return;
        }
        std::wstring path = Path(c.Arg(1));
        try {
            SaveScreenshot(window, path);
            m_report.screenshots.push_back(Narrow(path));
        } catch (const std::exception& e) {
            Fail(std::string("expected a screenshot, but ") + e.what());
        }
    } else if (!ExecutePartCommand(c, PartContext())) {
        throw ScenarioError(c.file, c.line, "unknown command " + n);
    }
}

PartCommandContext Runner::PartContext()
{
    PartCommandContext context;
    context.check = [this](bool held, const std::string& expected, const std::string& actual) { Check(held, expected, actual); };
    context.fail = [this](const std::string& what) { Fail(what); };
    context.path = [this](const std::string& text) { return Path(text); };
    return context;
}

void Runner::Finish()
{
    m_current = nullptr;
    for (const auto& answer : m_answers.Remaining())
        Fail("expected a " + std::string(scenario::AnswerKindName(answer.kind)) + (answer.tag.empty() ? "" : " " + answer.tag) +
             " prompt to take the answer " + Quote(scenario::DescribeAnswer(answer)) + " queued at " + answer.where +
             ", but none asked");
    for (const auto& choice : m_menuChoices)
        Fail("expected a menu to take the choice " + std::to_string(choice.id) + " queued at " + choice.where + ", but none opened");
    m_menuChoices.clear();
    m_report.filesWritten = m_watch.Changes();
    m_report.suspendCount = HostSuspendCount();
    m_report.part = DescribeCurrentPart();
    for (size_t i = 0; i < m_script.commands.size(); ++i) {
        const Command& c = m_script.commands[i];
        std::string status = m_status.size() > i && !m_status[i].empty() ? m_status[i] : "not run";
        m_report.commands.push_back({c.line, c.source, status});
    }
    m_commonDocuments.Restore();
}

int Runner::Run()
{
    std::wstring scenarioPath = ToWindowsPath(m_options.scenarioPath, m_options.startFolder);
    m_report.scenario = Narrow(m_options.scenarioPath);
    PromptAnswerer previousAnswerer;
    bool answererInstalled = false;
    try {
        // Read and parse the whole script first: a mistake anywhere stops it before anything runs.
        std::ifstream in(std::filesystem::path(scenarioPath), std::ios::binary);
        if (!in) throw ScenarioError(m_report.scenario, 0, "cannot read the scenario file " + Narrow(scenarioPath));
        std::stringstream content;
        content << in.rdbuf();
        auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            if (auto it = m_options.variables.find(name); it != m_options.variables.end()) return it->second;
            if (name == "SCENARIO_DIR") return Narrow(FolderOf(scenarioPath));
            if (name == "HOST_DIR") return Narrow(m_options.hostFolder);
            if (name == "START_DIR") return Narrow(m_options.startFolder);
            std::wstring wide = Widen(name);
            DWORD length = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
            if (length == 0) return std::nullopt;
            std::vector<wchar_t> value(length);
            GetEnvironmentVariableW(wide.c_str(), value.data(), length);
            return Narrow(value.data());
        };
        m_script = scenario::ParseScript(content.str(), m_report.scenario, lookup);
        m_status.assign(m_script.commands.size(), std::string());

        // The watchdog: a scenario that hangs ends the program rather than the test run.
        long long timeoutSeconds = kDefaultTimeoutSeconds;
        for (const auto& c : m_script.commands)
            if (c.name == "timeout") timeoutSeconds = *scenario::ParseInteger(c.Arg(0));
        std::string reportPath = Narrow(m_options.reportPath);
        std::string scenarioName = m_report.scenario;
        std::thread([timeoutSeconds, reportPath, scenarioName]() {
            Sleep(static_cast<DWORD>(timeoutSeconds * 1000));
            scenario::ScenarioReport report;
            report.scenario = scenarioName;
            report.error = "scenario " + scenarioName + ": it did not finish within " + std::to_string(timeoutSeconds) +
                           " s (change the limit with `timeout SECONDS`)";
            std::printf("%s\n", report.error.c_str());
            std::fflush(stdout);
            try {
                if (!reportPath.empty()) report.Write(reportPath);
            } catch (...) {
            }
            ExitProcess(2);
        }).detach();

        g_runner = this;
        previousAnswerer = AfxSetPromptAnswerer([this](const PromptRequest& request) { return Answer(request); });
        answererInstalled = true;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, MenuHook, nullptr, GetCurrentThreadId());

        while (!m_stopped && m_next < m_script.commands.size()) {
            const Command& command = m_script.commands[m_next];
            ++m_next;
            ExecuteRecorded(command);
        }
    } catch (const ScenarioError& e) {
        m_report.error = e.what();
        std::printf("%s\n", e.what());
    } catch (const std::exception& e) {
        m_report.error = "scenario " + Where() + ": " + e.what();
        std::printf("%s\n", m_report.error.c_str());
    } catch (...) {
        m_report.error = "scenario " + Where() + ": an unknown error";
        std::printf("%s\n", m_report.error.c_str());
    }
    try {
        Finish();
    } catch (const std::exception& e) {
        if (m_report.error.empty()) m_report.error = std::string("scenario: ") + e.what();
    }
    if (m_hook) UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
    if (answererInstalled) AfxSetPromptAnswerer(previousAnswerer);
    g_runner = nullptr;

    std::printf("scenario %s: %d check%s passed, %d failed%s\n", m_report.scenario.c_str(), m_report.checksPassed,
                m_report.checksPassed == 1 ? "" : "s", m_report.checksFailed, m_report.error.empty() ? "" : ", stopped by an error");
    if (!m_options.reportPath.empty()) {
        try {
            std::wstring reportPath = ToWindowsPath(m_options.reportPath, m_options.startFolder);
            MakeFolders(FolderOf(reportPath));
            m_report.Write(Narrow(reportPath));
        } catch (const std::exception& e) {
            std::printf("simhost: %s\n", e.what());
            std::fflush(stdout);
            return 2;
        }
    }
    std::fflush(stdout);
    return m_report.ExitCode();
}

} // namespace

int RunScenario(const RunnerOptions& options)
{
    try {
        Runner runner(options);
        return runner.Run();
    } catch (const std::exception& e) {
        std::printf("simhost: %s\n", e.what());
    } catch (...) {
        std::printf("simhost: an unknown error\n");
    }
    std::fflush(stdout);
    return 2;
}

} // namespace simhost

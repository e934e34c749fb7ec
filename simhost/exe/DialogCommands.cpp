// The commands that drive the dialog as a user would: click, type, select,
// key, focus, context-menu, choose-menu, edit-label, type-label, click-at,
// double-click-at, command.
#include <algorithm>

#include <windows.h>
#include <commctrl.h>

#include "simhost/exe/DialogWindows.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

using scenario::Command;
using scenario::ScenarioError;

// As the dialog manager moves the focus (default button and all).
void FocusControl(HWND dialog, HWND control)
{
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    if (GetFocus() != control && !IsChild(control, GetFocus())) SetFocus(control);
}

void Click(ScenarioSession& session, const Command& c)
{
    HWND control = session.Control(c);
    if (!control) return;
    int id = ControlId(c);
    if (!IsWindowVisible(control))
        return session.Fail("expected control " + std::to_string(id) + " to be visible for a click, but it is hidden");
    if (!IsWindowEnabled(control))
        return session.Fail("expected control " + std::to_string(id) +
                            " to be enabled for a click, but it is disabled");
    session.QueueFollowingMenuChoices();
    // The button takes the focus and notifies its dialog, as under the mouse.
    SendMessageW(control, BM_CLICK, 0, 0);
}

void Type(ScenarioSession& session, const Command& c)
{
    HWND control = session.Control(c);
    if (!control) return;
    int id = ControlId(c);
    if (!IsWindowEnabled(control))
        return session.Fail("expected control " + std::to_string(id) + " to be enabled for typing, but it is disabled");
    HWND dialog = GetParent(control);
    FocusControl(dialog, control);
    std::wstring text = Widen(c.Arg(1));
    // Replace the whole text as a user's typing does: the edit itself tells
    // its dialog (EN_UPDATE, EN_CHANGE) and keeps its text limit.
    SendMessageW(control, EM_SETSEL, 0, -1);
    SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    if (WindowText(control) != text) {
        // Not an edit (or one that refused): set the text and notify.
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void SelectRow(HWND dialog, HWND control, ListKind kind, int id, int index)
{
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

void Select(ScenarioSession& session, const Command& c)
{
    HWND control = session.Control(c);
    if (!control) return;
    int id = ControlId(c);
    ListKind kind = KindOfList(control);
    if (kind == ListKind::None)
        return session.Fail("expected control " + std::to_string(id) +
                            " to be a list box, list view or combo box, but it is a " + Narrow(ClassName(control)));
    if (!IsWindowEnabled(control))
        return session.Fail("expected control " + std::to_string(id) +
                            " to be enabled for a selection, but it is disabled");
    auto items = ListItems(control, kind);
    int index = -1;
    if (c.args[1].quoted) {
        std::wstring wanted = Widen(c.Arg(1));
        auto it = std::find(items.begin(), items.end(), wanted);
        if (it == items.end())
            return session.Fail("expected control " + std::to_string(id) + " to list " + Quote(wanted) +
                                ", but it lists " + ListText(items));
        index = static_cast<int>(it - items.begin());
    } else {
        index = static_cast<int>(*scenario::ParseInteger(c.Arg(1)));
        if (index >= static_cast<int>(items.size()))
            return session.Fail("expected control " + std::to_string(id) + " to have a row " + std::to_string(index) +
                                ", but it has " + std::to_string(items.size()) + " rows");
    }
    HWND dialog = GetParent(control);
    FocusControl(dialog, control);
    session.QueueFollowingMenuChoices();
    SelectRow(dialog, control, kind, id, index);
}

void Key(ScenarioSession& session, const Command& c)
{
    const std::string& name = c.Arg(0);
    struct KeyInfo {
        const char* name;
        UINT vk;
        wchar_t ch; // 0: no WM_CHAR
    };
    static const KeyInfo keys[] = {
        {"enter", VK_RETURN, L'\r'},  {"escape", VK_ESCAPE, 0x1b}, {"tab", VK_TAB, L'\t'},
        {"shift-tab", VK_TAB, L'\t'}, {"space", VK_SPACE, L' '},   {"up", VK_UP, 0},
        {"down", VK_DOWN, 0},         {"left", VK_LEFT, 0},        {"right", VK_RIGHT, 0},
        {"delete", VK_DELETE, 0},
    };
    auto key = std::find_if(std::begin(keys), std::end(keys), [&](const KeyInfo& k) { return name == k.name; });
    if (key == std::end(keys)) throw ScenarioError(c.file, c.line, "unknown key " + name);
    HWND target = GetFocus();
    if (!target) target = session.Dialog();
    if (!target) return;
    session.QueueFollowingMenuChoices();
    if (name == "shift-tab") {
        // The dialog manager asks the keyboard state for Shift; posted keys do not change it.
        BYTE state[256];
        if (GetKeyboardState(state)) {
            state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
            SetKeyboardState(state);
            session.releaseShift = true;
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

void Focus(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) FocusControl(GetParent(control), control);
}

void ContextMenu(ScenarioSession& session, const Command& c)
{
    HWND control = session.Control(c);
    if (!control) return;
    session.QueueFollowingMenuChoices();
    RECT rect{};
    GetWindowRect(control, &rect);
    int x = (rect.left + rect.right) / 2;
    int y = (rect.top + rect.bottom) / 2;
    // A right click: the control (or, by default, its dialog) gets WM_CONTEXTMENU.
    SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(x, y));
}

void ChooseMenu(ScenarioSession& session, const Command& c) { session.menus.Queue(ControlId(c), c.Where()); }

// The list view the command names, or a failure (nullptr).
HWND ListView(ScenarioSession& session, const Command& c)
{
    HWND control = session.Control(c);
    if (!control) return nullptr;
    if (KindOfList(control) == ListKind::ListView) return control;
    session.Fail("expected control " + c.Arg(0) + " to be a list view, but it is a " + Narrow(ClassName(control)));
    return nullptr;
}

// Starts editing a row's text in place, as F2 does: the list takes the focus
// and shows its edit over the row.
void EditLabel(ScenarioSession& session, const Command& c)
{
    HWND list = ListView(session, c);
    if (!list) return;
    int index = static_cast<int>(*scenario::ParseInteger(c.Arg(1)));
    FocusControl(GetParent(list), list);
    if (!SendMessageW(list, LVM_EDITLABELW, index, 0))
        session.Fail("expected row " + c.Arg(1) + " of control " + c.Arg(0) +
                     " to be edited in place, but the list refused");
}

// Types into the edit of a row being edited in place; `key enter` or `key
// escape` then ends the edit.
void TypeLabel(ScenarioSession& session, const Command& c)
{
    HWND list = ListView(session, c);
    if (!list) return;
    HWND edit = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
    if (!edit) return session.Fail("expected a row of control " + c.Arg(0) + " to be edited in place, but none is");
    std::wstring text = Widen(c.Arg(1));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// The control of click-at and double-click-at and the point in its client
// area (negative coordinates count from the right or bottom edge); null,
// having failed, when there is no such control or it is disabled.
HWND ClickTarget(ScenarioSession& session, const Command& c, LPARAM& point)
{
    HWND control = session.Control(c);
    if (!control) return nullptr;
    if (!IsWindowEnabled(control)) {
        session.Fail("expected control " + c.Arg(0) + " to be enabled for a click, but it is disabled");
        return nullptr;
    }
    RECT client{};
    GetClientRect(control, &client);
    int x = static_cast<int>(*scenario::ParseInteger(c.Arg(1)));
    int y = static_cast<int>(*scenario::ParseInteger(c.Arg(2)));
    if (x < 0) x += client.right;
    if (y < 0) y += client.bottom;
    point = MAKELPARAM(x, y);
    return control;
}

// A left click at a point of the control.
void ClickAt(ScenarioSession& session, const Command& c)
{
    LPARAM point = 0;
    HWND control = ClickTarget(session, c, point);
    if (!control) return;
    session.QueueFollowingMenuChoices();
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(control, WM_LBUTTONUP, 0, point);
}

// The messages of a double click, in the order the mouse sends them.
void DoubleClickAt(ScenarioSession& session, const Command& c)
{
    LPARAM point = 0;
    HWND control = ClickTarget(session, c, point);
    if (!control) return;
    session.QueueFollowingMenuChoices();
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(control, WM_LBUTTONUP, 0, point);
    SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageW(control, WM_LBUTTONUP, 0, point);
}

void ToolCommand(ScenarioSession& session, const Command& c)
{
    HWND dialog = session.Dialog();
    if (!dialog) return;
    int id = ControlId(c);
    // A tool bar button with the command must be enabled; the command comes from its tool bar.
    HWND from = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (_wcsicmp(ClassName(child).c_str(), TOOLBARCLASSNAMEW) != 0) continue;
        if (SendMessageW(child, TB_COMMANDTOINDEX, id, 0) < 0) continue;
        if (!SendMessageW(child, TB_ISBUTTONENABLED, id, 0))
            return session.Fail("expected tool bar command " + std::to_string(id) +
                                " to be enabled, but it is disabled");
        from = child;
        break;
    }
    session.QueueFollowingMenuChoices();
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(from));
}

const CommandEntry kCommands[] = {
    {"click", Click},
    {"type", Type},
    {"select", Select},
    {"key", Key},
    {"focus", Focus},
    {"context-menu", ContextMenu},
    {"choose-menu", ChooseMenu},
    {"edit-label", EditLabel},
    {"type-label", TypeLabel},
    {"click-at", ClickAt},
    {"double-click-at", DoubleClickAt},
    {"command", ToolCommand},
};

} // namespace

std::span<const CommandEntry> DialogCommands() { return kCommands; }

} // namespace simhost

#include "simhost/exe/MenuChoices.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

// The window class of popup menus.
constexpr wchar_t kPopupMenuClass[] = L"#32768";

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

// The item's place among the menu's own items that keys can select (the
// menu's keys skip separators), from 1; 0 when it is not among them.
int KeyPlaceOf(HMENU menu, UINT id)
{
    int place = 0;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) return 0;
        if (info.fType & MFT_SEPARATOR) continue;
        ++place;
        if (info.wID == id) return place;
    }
    return 0;
}

void PostKey(HWND window, UINT key)
{
    UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    PostMessageW(window, WM_KEYDOWN, key, down);
    PostMessageW(window, WM_KEYUP, key, down | (1LL << 30) | (1LL << 31));
}

} // namespace

void MenuChoices::Queue(int id, std::string where) { m_choices.push_back({id, std::move(where)}); }

void MenuChoices::Decide(HMENU menu, ScenarioSession& session)
{
    if (m_choices.empty()) return session.Fail("unexpected menu: " + DescribeMenu(menu) + " (it was closed)");
    Choice choice = m_choices.front();
    m_choices.pop_front();
    UINT state = GetMenuState(menu, static_cast<UINT>(choice.id), MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1)) {
        session.Fail("expected the menu to hold command " + std::to_string(choice.id) + " (chosen at " + choice.where +
                     "), but it holds " + DescribeMenu(menu));
    } else if (state & (MF_GRAYED | MF_DISABLED)) {
        session.Fail("expected menu command " + std::to_string(choice.id) + " (chosen at " + choice.where +
                     ") to be enabled, but it is disabled");
    } else {
        m_command = choice.id;
        session.report.Pass();
    }
}

bool MenuChoices::InMenu() const
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    return GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE);
}

void MenuChoices::OnWindowCreated(HWND window, ScenarioSession& session) noexcept
{
    try {
        wchar_t className[16] = {};
        if (!GetClassNameW(window, className, 16) || std::wcscmp(className, kPopupMenuClass) != 0) return;
        // A submenu opens while the window of its menu is still there: only
        // the menu itself takes a choice.
        if (m_popup && IsWindow(m_popup)) return;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        HWND owner = GetWindow(window, GW_OWNER);
        if (!menu || menu == GetSystemMenu(owner, FALSE)) return; // the window's own, not the plug-in's
        m_popup = window;
        m_owner = owner;
        m_menu = menu;
        m_command.reset();
        Decide(menu, session);
    } catch (...) {
    }
}

void MenuChoices::OnMenuWaits() noexcept
{
    if (!m_owner) return;
    HWND owner = std::exchange(m_owner, nullptr);
    const std::optional<int> command = std::exchange(m_command, std::nullopt);
    if (!IsWindow(m_popup)) return; // the menu closed before it waited for the user
    // The keys that choose the item wait in the queue, where the menu reads
    // them. A wrong choice, or an item in a submenu, closes the menu instead
    // (with the command for its owner, in the submenu's case).
    const int place = command ? KeyPlaceOf(m_menu, static_cast<UINT>(*command)) : 0;
    if (place > 0) {
        // Home selects the first item whatever the mouse pointer selected
        // when the menu came up under it.
        PostKey(owner, VK_HOME);
        for (int i = 1; i < place; ++i) PostKey(owner, VK_DOWN);
        PostKey(owner, VK_RETURN);
    } else {
        EndMenu();
        if (command) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(*command, 0), 0);
    }
}

void MenuChoices::FailUnused(ScenarioSession& session)
{
    for (const auto& choice : m_choices)
        session.Fail("expected a menu to take the choice " + std::to_string(choice.id) + " queued at " + choice.where +
                     ", but none opened");
    m_choices.clear();
}

} // namespace simhost

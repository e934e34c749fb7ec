#pragma once
// The popup menus of a scenario run: `choose-menu` queues a choice; when a
// menu comes up (the runner's WinEvent hook sees its window created; Wine
// sends no menu events of their own), the next choice is checked against it;
// once the menu waits for the user (the runner's timer gets through its
// loop), the item is chosen with the keyboard, as a user would: Home, down to
// the item, then Enter. So the menu ends as it does for a user: with the
// command for its owner, or as TrackPopupMenu's result with TPM_RETURNCMD.
#include <deque>
#include <optional>
#include <string>

#include <windows.h>

namespace simhost {

class ScenarioSession;

class MenuChoices {
public:
    void Queue(int id, std::string where);
    // A menu loop runs on this thread: the next command waits until it ends.
    bool InMenu() const;
    // A window of the thread was created; a popup menu's window means a menu
    // comes up, and the next choice is checked against it. Never throws.
    void OnWindowCreated(HWND window, ScenarioSession& session) noexcept;
    // The menu loop let the runner's timer through: the menu is up and waits
    // for the user. Never throws.
    void OnMenuWaits() noexcept;
    // Fails for each choice that no menu took, and forgets them.
    void FailUnused(ScenarioSession& session);

private:
    struct Choice {
        int id = 0;
        std::string where; // "FILE:LINE" of the choose-menu line
    };
    void Decide(HMENU menu, ScenarioSession& session);

    std::deque<Choice> m_choices;
    HWND m_popup = nullptr; // the window of the menu that had the last choice
    HWND m_owner = nullptr; // its owner, until the menu waits for the user
    HMENU m_menu = nullptr;
    std::optional<int> m_command; // chosen when the menu waits for the user
};

} // namespace simhost

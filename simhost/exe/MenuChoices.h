#pragma once
// The popup menus of a scenario run: `choose-menu` queues a choice; when a
// menu comes up (seen by the runner's message hook), the next choice is
// checked against it and chosen with the keyboard, as a user would: Home,
// down to the item, then Enter. So the menu ends as it does for a user: with the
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
    // A menu loop runs: the next command waits until it ends.
    bool InMenu() const { return m_depth > 0; }
    // A message of the thread (WH_CALLWNDPROC). Never throws.
    void OnMessage(const CWPSTRUCT& message, ScenarioSession& session) noexcept;
    // Fails for each choice that no menu took, and forgets them.
    void FailUnused(ScenarioSession& session);

private:
    struct Choice {
        int id = 0;
        std::string where; // "FILE:LINE" of the choose-menu line
    };
    void Decide(HMENU menu, ScenarioSession& session);

    std::deque<Choice> m_choices;
    int m_depth = 0;        // inside a menu loop
    bool m_decided = false; // the menu of this loop had its choice
    HWND m_owner = nullptr;
    HMENU m_menu = nullptr;
    std::optional<int> m_command; // chosen when the menu waits for the user
};

} // namespace simhost

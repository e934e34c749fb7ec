#pragma once
// Points the Common Documents folder (where the library settings live) at a
// folder of the scenario's for one run, and puts the previous setting back.
// While redirected, a copy of the previous setting waits in the registry, so
// that the next run puts it back when this one was killed before it could.
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace simhost {

class CommonDocumentsRedirect {
public:
    CommonDocumentsRedirect() = default;
    CommonDocumentsRedirect(const CommonDocumentsRedirect&) = delete;
    CommonDocumentsRedirect& operator=(const CommonDocumentsRedirect&) = delete;
    ~CommonDocumentsRedirect() { Restore(); }

    // Sets the folder (made when missing); throws std::runtime_error when the
    // registry cannot be changed. A second call keeps the first saved values.
    void Redirect(const std::wstring& folder);
    // Puts back what was there before the first Redirect; never throws.
    void Restore() noexcept;

    // Puts back the setting that a run which ended without Restore (killed,
    // crashed, timed out) had saved; true when there was one. A copy saved by
    // a run that still goes on is left alone. Never throws.
    static bool RestoreLeftBehind() noexcept;

private:
    struct Saved {
        const wchar_t* key;
        bool present = false;
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    std::vector<Saved> m_saved;
};

} // namespace simhost

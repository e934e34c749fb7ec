#pragma once
// Points the Common Documents folder (where the library settings live) at a
// folder of the scenario's for one run, and puts the previous setting back.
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

#include "simhost/exe/CommonDocuments.h"

#include <stdexcept>

#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

// The shell reads the value under User Shell Folders; Shell Folders holds a
// copy that older readers use.
const wchar_t* const kKeys[] = {
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
};
constexpr const wchar_t* kValue = L"Common Documents";

} // namespace

void CommonDocumentsRedirect::Redirect(const std::wstring& folder)
{
    if (!MakeFolders(folder)) throw std::runtime_error("cannot make the library folder " + Narrow(folder));
    bool first = m_saved.empty();
    for (const wchar_t* keyPath : kKeys) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot open HKLM\\" + Narrow(keyPath));
        if (first) {
            Saved saved;
            saved.key = keyPath;
            DWORD size = 0;
            if (RegQueryValueExW(key, kValue, nullptr, &saved.type, nullptr, &size) == ERROR_SUCCESS) {
                saved.data.resize(size);
                saved.present =
                    RegQueryValueExW(key, kValue, nullptr, &saved.type, saved.data.data(), &size) == ERROR_SUCCESS;
                saved.data.resize(size);
            }
            m_saved.push_back(std::move(saved));
        }
        DWORD type = keyPath == kKeys[0] ? REG_EXPAND_SZ : REG_SZ;
        LONG result = RegSetValueExW(key, kValue, 0, type, reinterpret_cast<const BYTE*>(folder.c_str()),
                                     static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        if (result != ERROR_SUCCESS) throw std::runtime_error("cannot set Common Documents to " + Narrow(folder));
    }
}

void CommonDocumentsRedirect::Restore() noexcept
{
    for (const auto& saved : m_saved) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, saved.key, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) continue;
        if (saved.present)
            RegSetValueExW(key, kValue, 0, saved.type, saved.data.data(), static_cast<DWORD>(saved.data.size()));
        else
            RegDeleteValueW(key, kValue);
        RegCloseKey(key);
    }
    m_saved.clear();
}

} // namespace simhost

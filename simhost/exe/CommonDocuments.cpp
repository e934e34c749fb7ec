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

// The copy of the previous setting while a run has it redirected: one value
// per key of kKeys, named by the key (none: the key had no value), and the
// process id of the run.
constexpr const wchar_t* kSavedKey = L"Software\\Korvo\\Simulated host\\Common Documents before a scenario";
constexpr const wchar_t* kOwnerValue = L"Process";

void PutBack(const wchar_t* keyPath, bool present, DWORD type, const std::vector<BYTE>& data) noexcept
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (present)
        RegSetValueExW(key, kValue, 0, type, data.data(), static_cast<DWORD>(data.size()));
    else
        RegDeleteValueW(key, kValue);
    RegCloseKey(key);
}

bool ProcessRunning(DWORD id)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return false;
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// Reads a value of an open key: its type and bytes; false when it is missing.
bool ReadValue(HKEY key, const wchar_t* name, DWORD& type, std::vector<BYTE>& data)
{
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    data.resize(size);
    if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return false;
    data.resize(size);
    return true;
}

} // namespace

void CommonDocumentsRedirect::Redirect(const std::wstring& folder)
{
    if (!MakeFolders(folder)) throw std::runtime_error("cannot make the library folder " + Narrow(folder));
    if (m_saved.empty()) {
        // A run that ended while redirected left its copy of the real setting:
        // put that back first, or the redirect would be saved as the setting.
        RestoreLeftBehind();
        for (const wchar_t* keyPath : kKeys) {
            Saved saved;
            saved.key = keyPath;
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
                saved.present = ReadValue(key, kValue, saved.type, saved.data);
                RegCloseKey(key);
            }
            m_saved.push_back(std::move(saved));
        }
        // The copy for the next run, in case this one never reaches Restore.
        HKEY copy = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSavedKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &copy, nullptr) !=
            ERROR_SUCCESS)
            throw std::runtime_error("cannot save the Common Documents setting under HKLM\\" + Narrow(kSavedKey));
        DWORD owner = GetCurrentProcessId();
        RegSetValueExW(copy, kOwnerValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&owner), sizeof owner);
        for (const auto& saved : m_saved)
            if (saved.present)
                RegSetValueExW(copy, saved.key, 0, saved.type, saved.data.data(),
                               static_cast<DWORD>(saved.data.size()));
        RegCloseKey(copy);
    }
    for (const wchar_t* keyPath : kKeys) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            throw std::runtime_error("cannot open HKLM\\" + Narrow(keyPath));
        DWORD type = keyPath == kKeys[0] ? REG_EXPAND_SZ : REG_SZ;
        LONG result = RegSetValueExW(key, kValue, 0, type, reinterpret_cast<const BYTE*>(folder.c_str()),
                                     static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        if (result != ERROR_SUCCESS) throw std::runtime_error("cannot set Common Documents to " + Narrow(folder));
    }
}

void CommonDocumentsRedirect::Restore() noexcept
{
    if (m_saved.empty()) return;
    for (const auto& saved : m_saved) PutBack(saved.key, saved.present, saved.type, saved.data);
    m_saved.clear();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSavedKey);
}

bool CommonDocumentsRedirect::RestoreLeftBehind() noexcept
{
    HKEY copy = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSavedKey, 0, KEY_QUERY_VALUE, &copy) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    std::vector<BYTE> owner;
    if (ReadValue(copy, kOwnerValue, type, owner) && type == REG_DWORD && owner.size() == sizeof(DWORD)) {
        DWORD id = *reinterpret_cast<const DWORD*>(owner.data());
        if (id != GetCurrentProcessId() && ProcessRunning(id)) {
            RegCloseKey(copy);
            return false;
        }
    }
    for (const wchar_t* keyPath : kKeys) {
        std::vector<BYTE> data;
        bool present = ReadValue(copy, keyPath, type, data);
        PutBack(keyPath, present, type, data);
    }
    RegCloseKey(copy);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSavedKey);
    return true;
}

} // namespace simhost

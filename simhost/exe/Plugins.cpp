/*
 * Loads a plug-in DLL by name from the relative path chooks\NAME.dll, looks up its m_version and
 * m_main exports, and passes kHostVersion to m_version, which must answer with the same number.
 * Successful loads are cached by name in a static map and never freed, so later calls for that
 * name return the same entry. Any failing step frees the module and throws, leaving nothing
 * cached, so a later call tries again.
 */
#include "simhost/exe/Plugins.h"

#include <map>
#include <stdexcept>

#include <windows.h>

#include "simhost/exe/WinText.h"

namespace simhost {

Plugin LoadPlugin(const std::wstring& name)
{
    static std::map<std::wstring, Plugin> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;

    std::wstring path = L"chooks\\" + name + L".dll";
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) {
        DWORD error = GetLastError();
        throw std::runtime_error("cannot load the plug-in " + Narrow(path) + ": " + Narrow(SystemMessage(error)));
    }
    Plugin plugin;
    plugin.name = name;
    plugin.module = module;
    // The cast goes through void* to turn the FARPROC into the plug-in's own function types.
    plugin.version = reinterpret_cast<int (*)(int)>(reinterpret_cast<void*>(GetProcAddress(module, "m_version")));
    plugin.main = reinterpret_cast<int (*)(void*)>(reinterpret_cast<void*>(GetProcAddress(module, "m_main")));
    if (!plugin.version || !plugin.main) {
        FreeLibrary(module);
        throw std::runtime_error("the plug-in " + Narrow(path) + " does not export m_version and m_main");
    }
    int answer = plugin.version(kHostVersion);
    if (answer != kHostVersion) {
        FreeLibrary(module);
        throw std::runtime_error("the plug-in " + Narrow(path) + " answered m_version(" + std::to_string(kHostVersion) +
                                 ") with " + std::to_string(answer));
    }
    loaded[name] = plugin;
    return plugin;
}

} // namespace simhost

#pragma once
// Loading plug-ins from chooks\ below the host's folder and running them.
#include <string>

namespace simhost {

// A plug-in DLL with its two entry points.
struct Plugin {
    std::wstring name;
    void* module = nullptr;
    int (*version)(int) = nullptr;
    int (*main)(void*) = nullptr;
};

// The host's interface version, given to m_version.
constexpr int kHostVersion = 2100;

// Loads chooks\NAME.dll (kept loaded until the program ends) and checks that
// m_version accepts kHostVersion. Throws std::runtime_error saying why not.
Plugin LoadPlugin(const std::wstring& name);

} // namespace simhost

#pragma once
// The plug-in's life in the host's process: process attach and detach, the
// version handshake and the resource module. Each plug-in DLL links its own
// copy of this code (static library korvo_plugin), so each has its own state.
#include "framework/AfxWin.h"

namespace korvo {

// What differs between the plug-ins.
struct PluginTraits {
    // Relative path of the resource module; the system's DLL search order
    // resolves it, the host's program folder first.
    const wchar_t* resourceModulePath;
    // Whether the plug-in has the framework's raw extension-module entry.
    bool rawExtensionEntry;
};

// The host interface versions the plug-ins accept: 2100 to 2199.
constexpr int kHostVersionFirst = 2100;
constexpr int kHostVersionCount = 100;

// The answer to the host's version handshake: the version itself when it lies
// in 2100..2199, 2100 otherwise.
constexpr int AcceptHostVersion(int version)
{
    return static_cast<unsigned>(version - kHostVersionFirst) < static_cast<unsigned>(kHostVersionCount)
        ? version
        : kHostVersionFirst;
}

// What m_main always returns to the host (0x80000000 as the int's bits).
constexpr int kMainResult = static_cast<int>(0x80000000u);

// The framework's raw entry for extension modules, which prepares the
// module's class and factory lists before AfxInitExtensionModule. Our
// framework keeps no such lists, so it does nothing; the plug-in that has it
// (Rigwright) calls it first in its entry point, for every reason.
BOOL RawExtensionEntry(HINSTANCE instance, DWORD reason);

// The whole entry point of a plug-in DLL (DllMain): attach, detach, and
// nothing for threads. Never throws.
BOOL PluginDllMain(HINSTANCE instance, DWORD reason, const PluginTraits& traits) noexcept;

// Process attach: initialises the extension module, then loads the resource
// module. Returns FALSE, after running the detach steps, when either fails;
// shows nothing.
BOOL PluginProcessAttach(HINSTANCE instance, const PluginTraits& traits);
// Process detach: frees the resource module, if loaded, and terminates the
// extension module.
void PluginProcessDetach();

// The loaded resource module; null before a successful attach and after detach.
HINSTANCE PluginResourceModule();
// The extension module record of this DLL.
AFX_EXTENSION_MODULE& PluginExtensionModule();

} // namespace korvo

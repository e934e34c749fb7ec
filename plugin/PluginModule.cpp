// Process attach and detach of a plug-in DLL, and its resource module.
#include "plugin/PluginModule.h"

#include "framework/ErrorReport.h"

namespace korvo {

namespace {

// One set per DLL: each plug-in links its own copy of this library.
AFX_EXTENSION_MODULE g_extensionModule;
HINSTANCE g_resourceModule = nullptr;

} // namespace

HINSTANCE PluginResourceModule() { return g_resourceModule; }
AFX_EXTENSION_MODULE& PluginExtensionModule() { return g_extensionModule; }

BOOL RawExtensionEntry(HINSTANCE, DWORD) { return TRUE; }

BOOL PluginProcessAttach(HINSTANCE instance, const PluginTraits& traits)
{
    if (!AfxInitExtensionModule(g_extensionModule, instance)) {
        PluginProcessDetach();
        return FALSE;
    }
    HINSTANCE resources = AfxLoadLibrary(traits.resourceModulePath);
    if (!resources) {
        PluginProcessDetach();
        return FALSE;
    }
    g_resourceModule = resources;
    g_extensionModule.hResource = resources;
    return TRUE;
}

void PluginProcessDetach()
{
    // May run twice: once for a failed attach, and once more when the system
    // (or the C runtime) calls the entry point with DLL_PROCESS_DETACH after it.
    if (g_resourceModule) {
        AfxFreeLibrary(g_resourceModule);
        g_resourceModule = nullptr;
        g_extensionModule.hResource = nullptr;
    }
    AfxTermExtensionModule(g_extensionModule, FALSE);
}

BOOL PluginDllMain(HINSTANCE instance, DWORD reason, const PluginTraits& traits) noexcept
{
    try {
        if (traits.rawExtensionEntry && !RawExtensionEntry(instance, reason)) return FALSE;
        switch (reason) {
        case DLL_PROCESS_ATTACH: return PluginProcessAttach(instance, traits);
        case DLL_PROCESS_DETACH: PluginProcessDetach(); return TRUE;
        default: return TRUE;
        }
    } catch (...) {
        // Nothing the framework calls here throws; should it, the loader
        // must not see it. No message: the loader lock is held.
        return FALSE;
    }
}

} // namespace korvo

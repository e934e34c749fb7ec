// Rigdrop's entry points: DllMain, and m_version and m_main exported under
// their plain names. The work is the plug-in frame's (plugin/).
#include "plugin/EventLoop.h"
#include "plugin/PluginModule.h"
#include "rigdrop/ModelessDialog.h"

namespace {

const korvo::PluginTraits kTraits{L"chooks\\Korvo\\RigdropRes.dll", /*rawExtensionEntry=*/false};

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
    return korvo::PluginDllMain(instance, reason, kTraits);
}

extern "C" __declspec(dllexport) int m_version(int version) { return korvo::AcceptHostVersion(version); }

extern "C" __declspec(dllexport) int m_main(void* /*param*/) { return korvo::PluginMain<ModelessDialog>(); }

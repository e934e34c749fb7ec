// ResourceScope: the plug-in's resource module as the current resource handle.
#include "plugin/ResourceScope.h"

#include "plugin/PluginModule.h"

namespace korvo {

ResourceScope::ResourceScope()
{
    HINSTANCE resources = PluginResourceModule();
    if (!resources) return;
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->m_hCurrentResourceHandle == resources) return;
    m_previous = state->m_hCurrentResourceHandle;
    m_restore = true;
    state->m_hCurrentResourceHandle = resources;
}

ResourceScope::~ResourceScope()
{
    if (m_restore) AfxGetModuleState()->m_hCurrentResourceHandle = m_previous;
}

} // namespace korvo

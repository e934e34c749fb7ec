#pragma once
// The guard that makes the plug-in's resource module the framework's current
// resource handle for one scope.
#include "framework/AfxWin.h"

namespace korvo {

// Constructing it makes the plug-in's resource module current; destroying it,
// on a normal exit and during exception unwinding alike, puts back the handle
// that was current before. When the resource module is already current (or
// not loaded), nothing is changed and nothing is restored.
class ResourceScope {
public:
    ResourceScope();
    ~ResourceScope();
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    HINSTANCE m_previous = nullptr;
    bool m_restore = false;
};

} // namespace korvo

// Module state, extension modules and run-time classes.
#include <cstring>

#include "framework/AfxWin.h"

namespace {

AFX_MODULE_STATE& ModuleState()
{
    // The host application's state: its module is the running executable.
    static AFX_MODULE_STATE state{::GetModuleHandleW(nullptr), ::GetModuleHandleW(nullptr)};
    return state;
}

} // namespace

AFX_MODULE_STATE* AfxGetModuleState() { return &ModuleState(); }
HINSTANCE AfxGetResourceHandle() { return ModuleState().m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE hInstResource) { ModuleState().m_hCurrentResourceHandle = hInstResource; }
HINSTANCE AfxGetInstanceHandle() { return ModuleState().m_hCurrentInstanceHandle; }
AFX_THREAD_STATE* AfxGetThreadState()
{
    static thread_local AFX_THREAD_STATE state;
    return &state;
}

HINSTANCE AfxFindResourceHandle(LPCWSTR, LPCWSTR) { return AfxGetResourceHandle(); }

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    if (!state.bInitialized) {
        state.hModule = hModule;
        state.hResource = hModule;
        state.bInitialized = TRUE;
    }
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) { state.bInitialized = FALSE; }

HINSTANCE AfxLoadLibrary(LPCWSTR lpszModuleName) { return ::LoadLibraryW(lpszModuleName); }
BOOL AfxFreeLibrary(HINSTANCE hInstLib) { return hInstLib ? ::FreeLibrary(hInstLib) : FALSE; }

BOOL AfxLoadString(UINT nID, CString& text, HINSTANCE hInst)
{
    text.Empty();
    if (!hInst) hInst = AfxGetResourceHandle();
    const wchar_t* resource = nullptr;
    // With a buffer size of 0 LoadStringW hands out a read-only pointer into
    // the string table, so strings of any length load whole.
    int length = ::LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0 || !resource) return FALSE;
    text = CString(resource, length);
    return TRUE;
}

// --- run-time classes -------------------------------------------------------

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* c = this; c; c = c->GetBaseClass()) {
        // Classes are compared by identity, and by name as well: a class
        // declared in one DLL is the same class wherever it is seen from.
        if (c == pBaseClass || std::strcmp(c->m_lpszClassName, pBaseClass->m_lpszClassName) == 0) return TRUE;
    }
    return FALSE;
}

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
CRuntimeClass* CObject::GetThisClass() { return &classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return pClass && GetRuntimeClass()->IsDerivedFrom(pClass); }

// Message maps, CWnd and the framework's window procedure.
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/AfxWin.h"
#include "framework/ErrorReport.h"
#include "framework/win/WndInternal.h"

// --- maps of windows to their wrappers ---------------------------------------

namespace {

// Everything here runs on the UI thread.
std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    // Maps each window that has a long-lived wrapper (from Attach) to that wrapper;
    // FromHandlePermanent reads it and Detach removes only the entry that points at the detaching
    // object.
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Short-lived wrappers that FromHandle makes for handles with no wrapper of their own; the map
// owns them and AfxDeleteTempMap empties it between messages.
template <class Wrapper, class Handle>
struct TempMap {
    std::unordered_map<Handle, std::unique_ptr<Wrapper>> wrappers;
    ~TempMap() { Clear(); }
    void Clear();
};

// Clearing m_hWnd first leaves ~CWnd with no window to act on, so the borrowed window survives its
// wrapper.
template <>
void TempMap<CWnd, HWND>::Clear()
{
    for (auto& [h, w] : wrappers) w->m_hWnd = nullptr; // borrowed: never destroyed by the wrapper
    wrappers.clear();
}
template <>
void TempMap<CDC, HDC>::Clear()
{
    // Detaching first means the wrapper's destructor finds no DC to delete.
    for (auto& [h, w] : wrappers) w->Detach();
    wrappers.clear();
}
template <>
void TempMap<CMenu, HMENU>::Clear()
{
    // Without Detach, ~CMenu would call DestroyMenu on a menu it only borrowed.
    for (auto& [h, w] : wrappers) w->Detach();
    wrappers.clear();
}

TempMap<CWnd, HWND>& TempWnds()
{
    static TempMap<CWnd, HWND> map;
    return map;
}
TempMap<CDC, HDC>& TempDCs()
{
    static TempMap<CDC, HDC> map;
    return map;
}
TempMap<CMenu, HMENU>& TempMenus()
{
    static TempMap<CMenu, HMENU> map;
    return map;
}

// The window property that holds the procedure a window had before we
// subclassed it.
const wchar_t kSuperProperty[] = L"KorvoFramework.Super";

// The message being handled now, for CWnd::Default, and how deeply our
// window procedures are nested.
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
// The message now being handled, read by Default; CallWndProc saves and restores it around each
// nested dispatch.
CurrentMessage g_current;
// Number of nested CallWndProc calls; AfxDeleteTempMap does nothing while it is above zero.
int g_dispatchDepth = 0;

} // namespace

namespace afx_internal {

int DispatchDepth() { return g_dispatchDepth; }

} // namespace afx_internal

void AfxDeleteTempMap()
{
    if (g_dispatchDepth > 0) return; // a handler further up may hold a temporary wrapper
    TempWnds().Clear();
    TempDCs().Clear();
    TempMenus().Clear();
}

// --- CCmdTarget ----------------------------------------------------------------

CRuntimeClass* CCmdTarget::_GetBaseClass() { return RUNTIME_CLASS(CObject); }
// CCmdTarget's class record names CObject as its base through _GetBaseClass, so IsDerivedFrom
// walks from any command target up to CObject.
CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), 0xFFFF, nullptr,
                                             &CCmdTarget::_GetBaseClass};
CRuntimeClass* CCmdTarget::GetThisClass() { return &classCCmdTarget; }
CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return &classCCmdTarget; }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // An entry with a null pfn ends each table; this table has only that end marker and no base
    // map, so lookups stop here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::DispatchToMessageMap(UINT lookupMessage, UINT lookupCode, UINT lookupId, const AFX_MSGARGS& args)
{
    // The class's own map is searched first, then each base map through pfnGetBaseMap, so a
    // derived entry wins over a base entry for the same message.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            if (entry->nMessage != lookupMessage || entry->nCode != lookupCode) continue;
            // An entry covers the ids nID..nLastID inclusive, e.g. an entry for 100..110 takes id
            // 105.
            if (lookupId < entry->nID || lookupId > entry->nLastID) continue;
            if (entry->pfn(this, args)) return TRUE;
            // An extended notify handler declined: later entries may take it.
        }
    }
    return FALSE;
}

// --- CWnd: wrappers ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // Only the object registered for its window in the permanent map tears it down; temporary
    // wrappers and objects whose window now belongs to another are left alone.
    if (m_hWnd && PermanentMap().count(m_hWnd) && PermanentMap()[m_hWnd] == this) {
        // The object goes before its window: the window must not call back
        // into a dead object.
        HWND hWnd = m_hWnd;
        if (m_pfnSuper)
            UnsubclassWindow();
        else
            Detach();
        // Top-level windows are destroyed with the object; child windows are left to their parent,
        // which destroys them with itself.
        if (::IsWindow(hWnd) && !(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD)) ::DestroyWindow(hWnd);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd) return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hWnd)) return permanent;
    // operator[] makes an empty slot on first lookup; the wrapper made here lives until
    // AfxDeleteTempMap, so callers must not keep the pointer past the current message.
    auto& slot = TempWnds().wrappers[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // Fails on null, on an object that already has a window, or on a window that already belongs
    // to another object, so each window has at most one permanent wrapper.
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew)) return FALSE;
    m_hWnd = hWndNew;
    PermanentMap()[hWndNew] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto it = PermanentMap().find(hWnd);
        // Only an entry pointing at this object is erased, so detaching a stale object leaves the
        // window's current wrapper mapped.
        if (it != PermanentMap().end() && it->second == this) PermanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    // SetWindowLongPtrW returns the previous procedure; it becomes m_pfnSuper and gets whatever
    // DefWindowProc passes on. If Attach failed above, the window is left unchanged.
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (m_pfnSuper == &AfxWndProc) // ours already, let go of by another object: keep its procedure
        m_pfnSuper = reinterpret_cast<WNDPROC>(::GetPropW(hWnd, kSuperProperty));
    // Kept with the window too, so that a window whose object let go of it
    // without giving its procedure back still works.
    ::SetPropW(hWnd, kSuperProperty, reinterpret_cast<HANDLE>(m_pfnSuper));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWnd = ::GetDlgItem(afx_internal::HwndOf(pParent), static_cast<int>(nID));
    return hWnd ? SubclassWindow(hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The saved procedure is put back and the property removed before detaching, so the window no
    // longer runs through AfxWndProc.
    if (m_hWnd && m_pfnSuper) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::RemovePropW(m_hWnd, kSuperProperty);
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID)
{
    // The control id goes in the menu parameter only for child windows; for top-level windows that
    // slot is a menu handle.
    HWND hWnd = ::CreateWindowExW(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, afx_internal::HwndOf(pParentWnd),
                                  (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    // The window is subclassed only after CreateWindowExW returns, so messages sent during
    // creation, such as WM_CREATE, reach the class procedure and not the object.
    return hWnd ? SubclassWindow(hWnd) : FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    HWND hWnd = m_hWnd;
    // A window of ours is detached by WM_NCDESTROY, whose PostNcDestroy may
    // delete this object: then nothing here may touch it afterwards.
    bool ours = FromHandlePermanent(hWnd) == this;
    BOOL result = ::DestroyWindow(hWnd);
    // A borrowed window is not detached by WM_NCDESTROY, so its handle is cleared here once the
    // window is really gone.
    if (!ours && m_hWnd == hWnd && !::IsWindow(hWnd)) m_hWnd = nullptr; // a borrowed window
    return result;
}

// --- CWnd: calls -----------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

void CWnd::GetWindowText(CString& rString) const
{
    int length = ::GetWindowTextLengthW(m_hWnd);
    // One extra character holds the terminator; the result is sized by the count actually copied,
    // which can be less than the length asked for earlier.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    int copied = ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
    rString = CString(buffer.c_str(), copied);
}

CString CWnd::GetWindowText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    HWND hItem = ::GetDlgItem(m_hWnd, nID);
    if (!hItem) return 0;
    // FromHandle may make a temporary wrapper, used only within this call.
    FromHandle(hItem)->GetWindowText(rString);
    return rString.GetLength();
}

CString CWnd::GetDlgItemText(int nID) const
{
    CString text;
    GetDlgItemText(nID, text);
    return text;
}

CWnd* CWnd::GetRoutingFrame_() { return AfxGetThreadState()->m_pRoutingFrame; }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, afx_internal::HwndOf(pWndInsertAfter), x, y, cx, cy, nFlags);
}

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    if (!bEnable) {
        // Disabling destroys the tool tip window, so a later enable makes a fresh one and
        // registers the children present at that time.
        if (m_hWndToolTip) ::DestroyWindow(m_hWndToolTip);
        m_hWndToolTip = nullptr;
        return TRUE;
    }
    if (m_hWndToolTip) return TRUE;
    m_hWndToolTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                      AfxGetInstanceHandle(), nullptr);
    if (!m_hWndToolTip) return FALSE;
    // Each child existing now becomes a tool named by its handle; children made later get no tip.
    // TTF_SUBCLASS lets the tool tip watch their mouse messages itself.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = m_hWnd; // the window asked for the text (TTN_NEEDTEXTW)
        info.uId = reinterpret_cast<UINT_PTR>(child);
        info.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(m_hWndToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    return TRUE;
}

// --- CWnd: message routing -----------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Messages no map entry took go to DefWindowProc, which is the window's earlier procedure when
    // subclassed.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        // Commands and notifications count as handled only if a map entry took them; a handled
        // WM_COMMAND returns 0.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &result)) return FALSE;
        *pResult = result;
        return TRUE;
    }
    AFX_MSGARGS args{message, wParam, lParam, 0, 0, &result};
    UINT lookup = message;
    // The six WM_CTLCOLOR messages share one map key and nCode keeps which one, e.g.
    // WM_CTLCOLORSTATIC gives 6, which is CTLCOLOR_STATIC.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        args.nCode = message - WM_CTLCOLORMSGBOX; // CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC
    }
    if (!DispatchToMessageMap(lookup, 0, 0, args)) return FALSE;
    *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control or command id, the high word the notification code.
    UINT nID = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    // Menus and accelerators (no control window) are plain commands.
    if (lParam == 0) nCode = CN_COMMAND;
    LRESULT result = 0;
    AFX_MSGARGS args{WM_COMMAND, wParam, lParam, nID, nCode, &result};
    return DispatchToMessageMap(WM_COMMAND, nCode, nID, args);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    UINT nID = static_cast<UINT>(header->idFrom);
    // Tool tips that name their tool by window report the control's id.
    if ((header->code == TTN_NEEDTEXTW || header->code == TTN_NEEDTEXTA) &&
        (reinterpret_cast<NMTTDISPINFOW*>(header)->uFlags & TTF_IDISHWND))
        nID = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    (void)wParam;
    // Lookup is by notification code and id together, so an entry for one code on a range of
    // controls matches only that code.
    AFX_MSGARGS args{WM_NOTIFY, wParam, lParam, nID, header->code, pResult};
    return DispatchToMessageMap(WM_NOTIFY, header->code, nID, args);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window's earlier procedure gets the message; any other window gets the system
    // default.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Default replays g_current, the message CallWndProc is dispatching, so it only means something
// inside a handler.
LRESULT CWnd::Default() { return DefWindowProc(g_current.message, g_current.wParam, g_current.lParam); }

void CWnd::PostNcDestroy() {}

void CWnd::OnPaint() { Default(); }
void CWnd::OnDestroy() { Default(); }
// The default brush is whatever the earlier procedure returns for the WM_CTLCOLOR message.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }

// --- the window procedure --------------------------------------------------------------

namespace {

// What a message returns when its handler failed.
LRESULT FailedResult(UINT message)
{
    switch (message) {
    case WM_INITDIALOG: return TRUE; // let the dialog manager set the focus
    default: return 0;
    }
}

// After a window is gone: give back its procedure, drop the wrapper.
void FinishNcDestroy(CWnd* pWnd, HWND hWnd)
{
    // Nothing is done if the object already let go of this window or now holds another.
    if (pWnd->m_hWnd != hWnd) return;
    // The earlier procedure is put back only while AfxWndProc is still installed; a procedure
    // placed above ours is left in place.
    if (pWnd->m_pfnSuper && ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
    ::RemovePropW(hWnd, kSuperProperty);
    pWnd->m_pfnSuper = nullptr;
    pWnd->Detach();
    pWnd->PostNcDestroy(); // may delete the object
}

} // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) {
        // Its object let go of it (Detach): the window's own procedure goes on.
        auto super = reinterpret_cast<WNDPROC>(::GetPropW(hWnd, kSuperProperty));
        // The property is removed on the last message a window receives, so it does not outlive
        // the window.
        if (message == WM_NCDESTROY) ::RemovePropW(hWnd, kSuperProperty);
        return super ? ::CallWindowProcW(super, hWnd, message, wParam, lParam)
                     : ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
    return afx_internal::CallWndProc(pWnd, hWnd, message, wParam, lParam);
}

namespace afx_internal {

LRESULT CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Saving and restoring lets nested messages, such as a SendMessage from inside a handler,
    // leave Default working for the outer message.
    CurrentMessage saved = g_current;
    g_current = {message, wParam, lParam};
    ++g_dispatchDepth;
    LRESULT result = 0;
    // An exception from a handler is reported, and the message returns FailedResult in place of
    // the handler's result.
    try {
        result = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        result = FailedResult(message);
        // A paint handler that failed must not be asked to paint again at once.
        if (message == WM_PAINT) ::ValidateRect(hWnd, nullptr);
        AfxReportCurrentException();
    }
    // Tear-down for WM_NCDESTROY runs after the handler even if it threw, in its own try so that a
    // throwing PostNcDestroy still lets the depth and current message be restored.
    if (message == WM_NCDESTROY) {
        try {
            FinishNcDestroy(pWnd, hWnd);
        } catch (...) {
            AfxReportCurrentException();
        }
    }
    --g_dispatchDepth;
    g_current = saved;
    return result;
}

} // namespace afx_internal

// --- device contexts ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC()
{
    // Only DCs this object created through CreateCompatibleDC are deleted; attached ones are
    // borrowed.
    if (m_bOwned && m_hDC) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC hDC)
{
    if (!hDC) return nullptr;
    auto& slot = TempDCs().wrappers[hDC];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->Attach(hDC);
    }
    return slot.get();
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC || m_hDC) return FALSE;
    m_hDC = hDC;
    // An attached DC is never owned, so DeleteDC and the destructor leave it alone.
    m_bOwned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    m_bOwned = false;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC) return FALSE;
    m_hDC = ::CreateCompatibleDC(afx_internal::HdcOf(pDC));
    // Owned only when creation succeeded; a failed creation leaves an empty, unowned wrapper.
    m_bOwned = m_hDC != nullptr;
    return m_bOwned;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    BOOL ok = m_bOwned ? ::DeleteDC(m_hDC) : TRUE;
    m_hDC = nullptr;
    m_bOwned = false;
    return ok;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF color)
{
    // ExtTextOutW with ETO_OPAQUE and no text fills the rectangle with the background colour; the
    // old colour is restored afterwards.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return ::TextOutW(m_hDC, x, y, text, text.GetLength()); }

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, afx_internal::HdcOf(pSrcDC), xSrc, ySrc, dwRop);
}

// BeginPaint's DC is attached unowned; the destructor ends painting and then detaches, so ~CDC
// does not delete it.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(afx_internal::HwndOf(pWnd)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(afx_internal::HwndOf(pWnd)) { Attach(::GetDC(m_hWnd)); }

// Detach clears the wrapper and hands the DC to ReleaseDC in one step.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

// --- menus ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu) return nullptr;
    auto& slot = TempMenus().wrappers[hMenu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->Attach(hMenu);
    }
    return slot.get();
}

// Attach does not track ownership: any attached menu is destroyed by ~CMenu unless detached first.
BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu || m_hMenu) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    // Menus load from the current resource handle, which AfxSetResourceHandle can point at another
    // module.
    return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    // Detach runs first, so m_hMenu is cleared whether or not DestroyMenu succeeds.
    return ::DestroyMenu(Detach());
}

// Submenus come back as temporary wrappers, which are detached when the map is cleared, so the
// parent menu keeps them.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The given window receives the command of the chosen item.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, afx_internal::HwndOf(pWnd), lpRect);
}

#pragma once
// The framework's window side: module state and extension modules, run-time
// classes, message maps, CWnd, CDialog with dialog data exchange, the common
// controls and device contexts. Everything here lives in KorvoFramework.dll,
// shared by the host program and the plug-ins, and runs on the UI thread.
#include <functional>

#include "framework/FrameworkApi.h"
#include "framework/CString.h"
#include "framework/ErrorReport.h"
#include "framework/Exceptions.h"

#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019 // the merged key of the WM_CTLCOLORxxx messages in message maps
#endif
#ifndef CN_COMMAND
#define CN_COMMAND 0
#endif

// ---------------------------------------------------------------------------
// Module state and extension modules

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle; // the application's module
    HINSTANCE m_hCurrentResourceHandle; // where resources are loaded from now
};

// The one module state of the process: a shared framework DLL has the host
// application's state current, so the current resource handle starts as the
// executable's module handle.
FRAMEWORK_API AFX_MODULE_STATE* AfxGetModuleState();
FRAMEWORK_API HINSTANCE AfxGetResourceHandle();
FRAMEWORK_API void AfxSetResourceHandle(HINSTANCE hInstResource);
FRAMEWORK_API HINSTANCE AfxGetInstanceHandle();
FRAMEWORK_API HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);

struct CRuntimeClass;

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
    CRuntimeClass* pFirstSharedClass = nullptr;
};

// Records the module (its resources are its own until changed); returns TRUE.
FRAMEWORK_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
FRAMEWORK_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);
// LoadLibraryW; null when the module cannot be loaded.
FRAMEWORK_API HINSTANCE AfxLoadLibrary(LPCWSTR lpszModuleName);
FRAMEWORK_API BOOL AfxFreeLibrary(HINSTANCE hInstLib);
// Loads a string-table text from hInst (default: the current resource
// handle); FALSE and an empty string when there is none.
FRAMEWORK_API BOOL AfxLoadString(UINT nID, CString& text, HINSTANCE hInst = nullptr);

// The thread's framework state: only what the plug-ins read. No frame window
// routes commands in a plug-in's dialogs, so m_pRoutingFrame stays null.
class CWnd;
struct AFX_THREAD_STATE {
    CWnd* m_pRoutingFrame = nullptr;
};
FRAMEWORK_API AFX_THREAD_STATE* AfxGetThreadState();

// ---------------------------------------------------------------------------
// Run-time classes

class CObject;

struct FRAMEWORK_API CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)(); // the base class link (a function: classes may live in other DLLs)

    CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                  \
public:                                              \
    static CRuntimeClass class##class_name;          \
    static CRuntimeClass* GetThisClass();            \
    CRuntimeClass* GetRuntimeClass() const override; \
                                                     \
private:                                             \
    static CRuntimeClass* _GetBaseClass();           \
                                                     \
public:

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }                              \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, nullptr, \
                                                   &class_name::_GetBaseClass};                                        \
    CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                               \
    CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

class FRAMEWORK_API CObject {
public:
    static CRuntimeClass classCObject;
    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// ---------------------------------------------------------------------------
// Small value types

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT pt) : POINT(pt) {}
    explicit CPoint(LPARAM lParam) : POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rc) : RECT(rc) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// ---------------------------------------------------------------------------
// Message maps: tables of entries chained to the base class's table. An
// entry's handler is a small function, made by the entry macro, that calls the
// member function with the argument types its message passes, so a handler of
// the wrong signature does not compile.

class CCmdTarget;

struct AFX_MSGARGS {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;   // command or control id (WM_COMMAND, WM_NOTIFY)
    UINT nCode; // notification code; for WM_CTLCOLOR the control kind (CTLCOLOR_xxx)
    LRESULT* pResult;
};
// Returns whether the message was handled; only extended notify entries may
// return FALSE, which passes the message on to later entries.
using AFX_PMSGTHUNK = BOOL (*)(CCmdTarget* target, const AFX_MSGARGS& args);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY or the window message
    UINT nCode;    // notification code (0 for plain messages)
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range
    AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                         \
    {                                                                                             \
        0, 0, 0, 0, nullptr                                                                       \
    }                                                                                             \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

// The thunk is compiled in the module of the class whose map it belongs to,
// so what a handler throws is caught and reported there: no exception crosses
// into KorvoFramework.dll (each module has its own C++ runtime). The message
// counts as handled.
#define AFX_MSG_THUNK(body)                                                               \
    [](CCmdTarget* _target, [[maybe_unused]] const AFX_MSGARGS& _args) noexcept -> BOOL { \
        try {                                                                             \
            ThisClass* _this = static_cast<ThisClass*>(_target);                          \
            body                                                                          \
        } catch (...) {                                                                   \
            AfxReportCurrentException();                                                  \
            return TRUE;                                                                  \
        }                                                                                 \
    }

#define ON_COMMAND(id, memberFxn)                                             \
    {                                                                         \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
            AFX_MSG_THUNK((_this->*(memberFxn))(); return TRUE;)              \
    }                                                                         \
    ,
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                   \
    {                                                                             \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), \
            AFX_MSG_THUNK((_this->*(memberFxn))(_args.nID); return TRUE;)         \
    }                                                                             \
    ,
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                    \
    {                                                                                             \
        WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), \
            AFX_MSG_THUNK((_this->*(memberFxn))(); return TRUE;)                                  \
    }                                                                                             \
    ,
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                          \
    {                                                                                                 \
        WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), \
            AFX_MSG_THUNK((_this->*(memberFxn))(_args.nID); return TRUE;)                             \
    }                                                                                                 \
    ,
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                         \
    {                                                                                                                 \
        WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),                      \
            AFX_MSG_THUNK((_this->*(memberFxn))(reinterpret_cast<NMHDR*>(_args.lParam), _args.pResult); return TRUE;) \
    }                                                                                                                 \
    ,
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                        \
    {                                                                                                              \
        WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast),               \
            AFX_MSG_THUNK((_this->*(memberFxn))(_args.nID, reinterpret_cast<NMHDR*>(_args.lParam), _args.pResult); \
                          return TRUE;)                                                                            \
    }                                                                                                              \
    ,
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                                 \
    {                                                                                                            \
        WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),                 \
            AFX_MSG_THUNK(                                                                                       \
                return (_this->*(memberFxn))(_args.nID, reinterpret_cast<NMHDR*>(_args.lParam), _args.pResult);) \
    }                                                                                                            \
    ,
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                                   \
    {                                                                                                            \
        WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast),             \
            AFX_MSG_THUNK(                                                                                       \
                return (_this->*(memberFxn))(_args.nID, reinterpret_cast<NMHDR*>(_args.lParam), _args.pResult);) \
    }                                                                                                            \
    ,

#define ON_MESSAGE(message, memberFxn)                                                                      \
    {                                                                                                       \
        static_cast<UINT>(message), 0, 0, 0,                                                                \
            AFX_MSG_THUNK(*_args.pResult = (_this->*(memberFxn))(_args.wParam, _args.lParam); return TRUE;) \
    }                                                                                                       \
    ,

#define ON_WM_DESTROY()                                                      \
    {                                                                        \
        WM_DESTROY, 0, 0, 0, AFX_MSG_THUNK(_this->OnDestroy(); return TRUE;) \
    }                                                                        \
    ,
#define ON_WM_PAINT()                                                    \
    {                                                                    \
        WM_PAINT, 0, 0, 0, AFX_MSG_THUNK(_this->OnPaint(); return TRUE;) \
    }                                                                    \
    ,
#define ON_WM_CTLCOLOR()                                                                                      \
    {                                                                                                         \
        WM_CTLCOLOR, 0, 0, 0,                                                                                 \
            AFX_MSG_THUNK(CDC::Borrowed _dc(reinterpret_cast<HDC>(_args.wParam));                             \
                          *_args.pResult = reinterpret_cast<LRESULT>(_this->OnCtlColor(                       \
                              &_dc.dc, CWnd::FromHandle(reinterpret_cast<HWND>(_args.lParam)), _args.nCode)); \
                          return TRUE;)                                                                       \
    }                                                                                                         \
    ,
#define ON_WM_CONTEXTMENU()                                                                                         \
    {                                                                                                               \
        WM_CONTEXTMENU, 0, 0, 0,                                                                                    \
            AFX_MSG_THUNK(                                                                                          \
                _this->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(_args.wParam)), CPoint(_args.lParam)); \
                return TRUE;)                                                                                       \
    }                                                                                                               \
    ,
#define ON_WM_TIMER()                                                                                       \
    {                                                                                                       \
        WM_TIMER, 0, 0, 0, AFX_MSG_THUNK(_this->OnTimer(static_cast<UINT_PTR>(_args.wParam)); return TRUE;) \
    }                                                                                                       \
    ,
#define ON_WM_SIZE()                                                                                               \
    {                                                                                                              \
        WM_SIZE, 0, 0, 0,                                                                                          \
            AFX_MSG_THUNK(_this->OnSize(static_cast<UINT>(_args.wParam), static_cast<short>(LOWORD(_args.lParam)), \
                                        static_cast<short>(HIWORD(_args.lParam)));                                 \
                          return TRUE;)                                                                            \
    }                                                                                                              \
    ,

class FRAMEWORK_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks the message up in this object's map, then its bases' maps, and
    // calls the first entry that takes it. lookupMessage/lookupCode/lookupId
    // are the keys (WM_COMMAND + code + id, WM_NOTIFY + code + id, or the
    // message alone); args go to the handler.
    BOOL DispatchToMessageMap(UINT lookupMessage, UINT lookupCode, UINT lookupId, const AFX_MSGARGS& args);

    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

// ---------------------------------------------------------------------------
// Device contexts

class FRAMEWORK_API CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override; // deletes a DC made by CreateCompatibleDC; attached DCs are only detached

    HDC m_hDC = nullptr;

    // A temporary wrapper, valid until the framework's next idle clean-up.
    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    HGDIOBJ SelectStockObject(int nIndex) { return ::SelectObject(m_hDC, ::GetStockObject(nIndex)); }
    void FillSolidRect(LPCRECT lpRect, COLORREF color);
    BOOL TextOut(int x, int y, const CString& text);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);

    // Wraps a borrowed DC for the span of one call and never deletes it.
    struct Borrowed;

private:
    bool m_bOwned = false;
};

struct CDC::Borrowed {
    explicit Borrowed(HDC h) { dc.Attach(h); }
    ~Borrowed() { dc.Detach(); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    CDC dc;
};

class CWnd;

class FRAMEWORK_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

class FRAMEWORK_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------
// Windows

class FRAMEWORK_API CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override; // destroys a window that is still attached

    HWND m_hWnd = nullptr;

    // Permanent wrappers are the CWnd objects that own a window (Attach,
    // SubclassWindow, Create); for any other window FromHandle hands out a
    // temporary wrapper that lives until the framework's next idle clean-up.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // A member read: a caller holding a pointer that may be null (GetDlgItem
    // of a missing control, an absent parent) tests the pointer first.
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // Replaces the window's procedure by the framework's, which routes its
    // messages through this object's message map; the old procedure becomes
    // the default one.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();

    // Window attributes and the usual calls, on m_hWnd.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetParent() const;
    void SetWindowText(LPCWSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }
    void GetWindowText(CString& rString) const;
    int GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const
    {
        return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
    }
    CString GetWindowText() const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT lpRect = nullptr, HRGN hrgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, lpRect, hrgn, flags);
    }
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr)
    {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
    }
    void SetDlgItemText(int nID, LPCWSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const
    {
        return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
    }
    CString GetDlgItemText(int nID) const;
    void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
    void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck)
    {
        ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
    }

    // The frame that routes commands for this window now; none in the
    // plug-ins' dialogs (see AfxGetThreadState).
    static CWnd* GetRoutingFrame_();

    // Lays out the control bars (tool bars) among the children with ids in
    // nIDFirst..nIDLast along the top of the client area.
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = 0, LPRECT lpRectParam = nullptr,
                        LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

    // Tool tips for the child controls: each asks this window for its text
    // with TTN_NEEDTEXTW (id = the control's window, TTF_IDISHWND).
    BOOL EnableToolTips(BOOL bEnable = TRUE);

    // Message routing. WindowProc hands the message to OnWndMsg, which looks
    // it up in the message maps; what no entry takes goes to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Called after the window is gone (WM_NCDESTROY), when the object no
    // longer has a window. Does nothing here.
    virtual void PostNcDestroy();
    // Passes the message being handled now to DefWindowProc.
    LRESULT Default();

    // Default handlers: each passes the message to the default procedure.
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    WNDPROC m_pfnSuper = nullptr; // the procedure that DefWindowProc calls

    DECLARE_MESSAGE_MAP()

private:
    HWND m_hWndToolTip = nullptr;
};

// The window procedure of every window that a CWnd owns. It routes through
// the message maps and catches everything that the handlers throw.
FRAMEWORK_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Frees the temporary wrappers that FromHandle handed out. Safe to call at any
// time: it does nothing while a message of ours is being handled.
FRAMEWORK_API void AfxDeleteTempMap();

// ---------------------------------------------------------------------------
// Dialog data exchange

// One exchange between a dialog's controls and its members. Nothing is thrown
// through the dialog's DoDataExchange: once the exchange has failed (a value
// the user must correct, a control the dialog lacks) every later DDX_
// function of it does nothing, and UpdateData returns FALSE.
class FRAMEWORK_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: controls to members
    CWnd* m_pDlgWnd;

    // The control's window; null when the exchange has failed, or fails
    // here because the dialog has no such control.
    HWND PrepareCtrl(int nIDC) noexcept;
    HWND PrepareEditCtrl(int nIDC) noexcept; // the same, remembered as an edit for Fail
    // The user has been told what to correct: focuses the last control (its
    // text selected when it is an edit) and fails the exchange.
    void Fail() noexcept;
    // A fault of the program, not of the user's typing: the exchange fails,
    // and UpdateData reports the words.
    void FailWithError(LPCWSTR error) noexcept;
    BOOL Failed() const { return m_bFailed; }
    const CString& GetError() const { return m_error; }

    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

private:
    BOOL m_bFailed = FALSE;
    CString m_error;
};

FRAMEWORK_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
FRAMEWORK_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
FRAMEWORK_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
FRAMEWORK_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
FRAMEWORK_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
FRAMEWORK_API void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// ---------------------------------------------------------------------------
// Dialogs

class FRAMEWORK_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: the template comes from the current resource handle.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInst = nullptr);
    // Modal: disables the owner, runs the dialog until EndDialog, returns its code
    // (-1 when the template cannot be found or the window not be made).
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }

    BOOL PreTranslateMessage(MSG* pMsg) override; // the dialog manager's keys (IsDialogMessage)
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL DestroyWindow() override;

    UINT m_nIDHelp = 0;
    LPCWSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

    bool IsModal() const { return m_bModal; }

    DECLARE_MESSAGE_MAP()

private:
    bool m_bModal = false;
    bool m_bEndModal = false;
    INT_PTR m_nModalResult = -1;
};

FRAMEWORK_API INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// For the host's event loop: gives the message to the dialog manager of each
// open dialog of ours (newest first) that it belongs to. TRUE when one took
// it (then it must not be translated or dispatched again).
FRAMEWORK_API BOOL AfxPreTranslateDialogMessage(MSG* pMsg);

// ---------------------------------------------------------------------------
// Controls

class FRAMEWORK_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
    DECLARE_MESSAGE_MAP()
};

class FRAMEWORK_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    DECLARE_MESSAGE_MAP()
};

class FRAMEWORK_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    void SetSel(int nStartChar, int nEndChar) { SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar); }
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    DECLARE_MESSAGE_MAP()
};

class FRAMEWORK_API CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int AddString(LPCWSTR lpszItem)
    {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
    }
    int InsertString(int nIndex, LPCWSTR lpszItem)
    {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
    }
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    int GetTextLen(int nIndex) const
    {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
    }
    int GetText(int nIndex, CString& rString) const;
    int FindString(int nStartAfter, LPCWSTR lpszItem) const
    {
        return static_cast<int>(
            SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const
    {
        return static_cast<int>(
            SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    DECLARE_MESSAGE_MAP()
};

// A list-view control (SysListView32); the plug-ins use it in report view.
class FRAMEWORK_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    int InsertItem(int nItem, LPCWSTR lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int iIndex) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
    }
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), nFlags));
    }
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    CEdit* EditLabel(int nItem);
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
    }
    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------
// Menus

class FRAMEWORK_API CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    ~CMenu() override; // destroys a menu that is still attached

    HMENU m_hMenu = nullptr;

    static CMenu* FromHandle(HMENU hMenu); // temporary wrapper, as CWnd::FromHandle
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return GetSafeHmenu(); }

    // From the current resource handle.
    BOOL LoadMenu(UINT nIDResource);
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr)
    {
        return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};

// ---------------------------------------------------------------------------
// Message boxes of the framework's own (through the prompt seam).
FRAMEWORK_API int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

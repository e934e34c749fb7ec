// CToolBar on the tool bar common control, and CWnd::RepositionBars.
#include "framework/AfxExt.h"

IMPLEMENT_DYNAMIC(CToolBar, CWnd)
BEGIN_MESSAGE_MAP(CToolBar, CWnd)
END_MESSAGE_MAP()

CToolBar::~CToolBar()
{
    // The bitmap handed to SetBitmap belongs to the tool bar from then on and is deleted here.
    if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    // The bar control classes are registered before the tool bar window class is used.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    // The CBRS_ bits are kept in m_dwBarStyle and stripped from the window style; CBRS_TOOLTIPS
    // also maps to TBSTYLE_TOOLTIPS. The rect argument is not used: the window starts empty and
    // TB_AUTOSIZE sizes it later.
    m_dwBarStyle = dwStyle & CBRS_ALL;
    DWORD windowStyle = (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | dwCtrlStyle | CCS_TOP | CCS_NODIVIDER;
    if (dwStyle & CBRS_TOOLTIPS) windowStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEW, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    // TB_BUTTONSTRUCTSIZE must reach the control before any button is added, so it is sent right
    // after creation.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // m_sizeImage is kept for SetBitmap, which divides the bitmap width by it to count images.
    m_sizeImage = sizeImage;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(hInst, MAKEINTRESOURCEW(nIDResource), RT_TOOLBAR);
    // The size is checked twice: first for the fixed header, then for the header plus wItemCount
    // WORDs once the count is known, e.g. 5 items need sizeof(CToolBarData) plus 10 bytes.
    if (!resource || ::SizeofResource(hInst, resource) < sizeof(CToolBarData)) return FALSE;
    HGLOBAL loaded = ::LoadResource(hInst, resource);
    auto* data = loaded ? static_cast<CToolBarData*>(::LockResource(loaded)) : nullptr;
    if (!data || data->wVersion != 1) return FALSE;
    if (::SizeofResource(hInst, resource) < sizeof(CToolBarData) + data->wItemCount * sizeof(WORD)) return FALSE;
    std::vector<UINT> ids(data->items(), data->items() + data->wItemCount);
    // Buttons are 7 pixels larger than images each way: 16x15 images give 23x22 buttons.
    SetSizes(SIZE{data->wWidth + 7, data->wHeight + 7}, SIZE{data->wWidth, data->wHeight});
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
    // Existing buttons are removed first, so the tool bar then holds exactly the given list.
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON button{};
        // An id of 0 is a separator and takes no image; image indexes count only real buttons, so
        // ids {10, 0, 11} get images 0 and 1.
        if (lpIDArray[i] == 0) {
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = image++;
            button.idCommand = static_cast<int>(lpIDArray[i]);
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(button);
    }
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell)
{
    if (!hbmImageWell) return FALSE;
    BITMAP bm{};
    ::GetObjectW(hbmImageWell, sizeof bm, &bm);
    // Image count is bitmap width over image width, e.g. 160 pixels with 16-pixel images gives 10;
    // it is 0 if SetSizes has not set a width.
    int images = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    BOOL ok;
    // A later bitmap replaces the earlier one in place and the old handle is deleted; the first
    // call adds it.
    if (m_hbmImageWell) {
        TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(m_hbmImageWell), nullptr,
                                reinterpret_cast<UINT_PTR>(hbmImageWell), images};
        ok = static_cast<BOOL>(SendMessage(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace)));
        ::DeleteObject(m_hbmImageWell);
    } else {
        TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(hbmImageWell)};
        ok = SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)) != -1;
    }
    m_hbmImageWell = hbmImageWell;
    m_nImages = images;
    Invalidate();
    return ok;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button{};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button))) return 0;
    // Separators and failed lookups both give 0.
    return (button.fsStyle & BTNS_SEP) ? 0 : static_cast<UINT>(button.idCommand);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT, UINT, LPRECT, LPCRECT, BOOL)
{
    // Tool bars lie along the top of the client area at their own height.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        // Only children whose control ids fall in nIDFirst..nIDLast inclusive are considered; each
        // tool bar among them sizes and places itself with TB_AUTOSIZE.
        if (id < nIDFirst || id > nIDLast) continue;
        wchar_t className[64] = {};
        ::GetClassNameW(child, className, 64);
        if (lstrcmpiW(className, TOOLBARCLASSNAMEW) == 0) ::SendMessageW(child, TB_AUTOSIZE, 0, 0);
    }
}

#pragma once
// The framework's tool bar: a tool bar control made from a tool-bar resource
// (resource type 241, RT_TOOLBAR) and a bitmap of button images.
#include "framework/AfxWin.h"

#include <vector>

#define RT_TOOLBAR MAKEINTRESOURCEW(241)
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF

// Control bar styles (the framework keeps them apart from the window style).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ALL 0x0040FFFFL

// A tool-bar resource: version 1, the size of one button image, then the
// command id of each button in order (0 for a separator). In a .rc file:
//   18022 241 BEGIN 1, 16, 15, 3, 32783, 0, 32779 END
struct CToolBarData {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
    WORD* items() { return reinterpret_cast<WORD*>(this + 1); }
};

class FRAMEWORK_API CToolBar : public CWnd {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;
    ~CToolBar() override; // deletes the image bitmap it was given

    // dwStyle: window style plus CBRS_xxx bar styles; dwCtrlStyle: TBSTYLE_xxx.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP_COMPAT, UINT nID = AFX_IDW_TOOLBAR)
    {
        return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
    }
    // From the current resource handle.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // The images of the buttons, side by side; the tool bar owns the bitmap.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwBarStyle = dwStyle; }
    int GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind)); }

    DECLARE_MESSAGE_MAP()

private:
    static constexpr DWORD CBRS_TOP_COMPAT = CBRS_ALIGN_TOP;
    DWORD m_dwBarStyle = 0;
    SIZE m_sizeImage{16, 15};
    HBITMAP m_hbmImageWell = nullptr;
    int m_nImages = 0;
};

// The common controls' wrappers and the framework's message box.
#include <string>

#include "framework/AfxWin.h"
#include "framework/PromptSeam.h"

// These wrappers' message maps are empty, so every message goes on to CWnd's map.
IMPLEMENT_DYNAMIC(CButton, CWnd)
BEGIN_MESSAGE_MAP(CButton, CWnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CStatic, CWnd)
BEGIN_MESSAGE_MAP(CStatic, CWnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CEdit, CWnd)
BEGIN_MESSAGE_MAP(CEdit, CWnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CListBox, CWnd)
BEGIN_MESSAGE_MAP(CListBox, CWnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
BEGIN_MESSAGE_MAP(CListCtrl, CWnd)
END_MESSAGE_MAP()

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD start = 0, end = 0;
    // EM_GETSEL writes the start and end positions into the two DWORDs.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

int CListBox::GetText(int nIndex, CString& rString) const
{
    rString.Empty();
    int length = GetTextLen(nIndex);
    if (length == LB_ERR) return LB_ERR;
    // One more unit for the terminator that LB_GETTEXT writes.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    int copied =
        static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buffer.data())));
    if (copied == LB_ERR) return LB_ERR;
    // The count LB_GETTEXT returns sets the length, so the terminator is left out.
    rString = CString(buffer.c_str(), copied);
    return copied;
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = nFormat;
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading ? lpszColumnHeading : L"");
    // -1 leaves the width, and below it the subitem, out of the mask, so the control uses its own.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    // pszText is cast to non-const only to fit LVITEMW; inserting reads the text.
    item.pszText = const_cast<LPWSTR>(lpszItem);
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText)
{
    LVITEMW item{};
    // The item index travels in wParam, not in iItem.
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The control copies at most the buffer's size; grow until the text fits.
    for (int size = 256;; size *= 2) {
        std::wstring buffer(static_cast<size_t>(size), L'\0');
        LVITEMW item{};
        item.iSubItem = nSubItem;
        item.pszText = buffer.data();
        item.cchTextMax = size;
        int copied = static_cast<int>(
            SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        // copied == size - 1 may mean the text was cut, so the buffer doubles. A 300-character
        // text returns 255 at size 256, then 300 at size 512. At 1 << 20 units, whatever fit is
        // returned.
        if (copied < size - 1 || size >= (1 << 20)) return CString(buffer.c_str(), copied);
    }
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMW item{};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    // LVM_EDITLABELW returns the handle of the label's edit control, which FromHandle wraps.
    HWND hEdit = reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(nItem)));
    return static_cast<CEdit*>(CWnd::FromHandle(hEdit));
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT)
{
    PromptRequest request;
    request.kind = PromptKind::MessageBox;
    request.text = lpszText;
    request.caption = L"Korvo";
    request.buttons = nType;
    request.owner = ::GetActiveWindow();
    // The third argument is ignored; the result is whichever button the prompt reports.
    return AfxPrompt(request).button;
}

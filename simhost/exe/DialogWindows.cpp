/*
 * Finds the shown dialogs of the calling thread and reads the list controls in them. KindOfList
 * sorts a control by window class, and the kind it returns picks the messages that ListItems and
 * SelectedIndex send, so list boxes, combo boxes and list views read alike. CurrentDialog builds
 * on ShownDialogs, in the order the thread's windows are enumerated.
 */
#include "simhost/exe/DialogWindows.h"

#include <algorithm>

#include <commctrl.h>

#include "simhost/exe/WinText.h"

namespace simhost {

// Only windows of the standard dialog class "#32770" count; a dialog made with a registered class
// of its own is not seen.
bool IsDialogWindow(HWND window) { return ClassName(window) == L"#32770"; }

std::vector<HWND> ShownDialogs()
{
    std::vector<HWND> dialogs;
    // EnumThreadWindows visits the thread's top-level windows only; the lambda captures nothing,
    // so it converts to the callback, and the vector travels through the LPARAM.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            if (IsWindowVisible(window) && IsDialogWindow(window))
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

HWND CurrentDialog()
{
    auto dialogs = ShownDialogs();
    // A modal dialog disables its owner, so the first enabled one is preferred; when every shown
    // dialog is disabled, the first is still returned.
    for (HWND dialog : dialogs)
        if (IsWindowEnabled(dialog)) return dialog;
    return dialogs.empty() ? nullptr : dialogs.front();
}

ListKind KindOfList(HWND control)
{
    std::wstring name = ClassName(control);
    if (_wcsicmp(name.c_str(), L"ListBox") == 0) return ListKind::ListBox;
    if (_wcsicmp(name.c_str(), WC_LISTVIEWW) == 0) return ListKind::ListView;
    if (_wcsicmp(name.c_str(), L"ComboBox") == 0) return ListKind::ComboBox;
    return ListKind::None;
}

std::vector<std::wstring> ListItems(HWND control, ListKind kind)
{
    std::vector<std::wstring> items;
    if (kind == ListKind::ListBox || kind == ListKind::ComboBox) {
        UINT countMessage = kind == ListKind::ListBox ? LB_GETCOUNT : CB_GETCOUNT;
        UINT lengthMessage = kind == ListKind::ListBox ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
        UINT textMessage = kind == ListKind::ListBox ? LB_GETTEXT : CB_GETLBTEXT;
        int count = static_cast<int>(SendMessageW(control, countMessage, 0, 0));
        for (int i = 0; i < count; ++i) {
            int length = static_cast<int>(SendMessageW(control, lengthMessage, i, 0));
            // A failed length (-1) is clamped to 0, so the buffer always holds the terminator: a
            // row of 5 characters gets 6.
            std::vector<wchar_t> buffer(static_cast<size_t>(std::max(length, 0)) + 1);
            SendMessageW(control, textMessage, i, reinterpret_cast<LPARAM>(buffer.data()));
            items.emplace_back(buffer.data());
        }
    } else if (kind == ListKind::ListView) {
        int count = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // A row longer than 1023 characters is cut to fit the buffer.
            std::vector<wchar_t> buffer(1024);
            LVITEMW item{};
            item.iSubItem = 0;
            item.pszText = buffer.data();
            item.cchTextMax = static_cast<int>(buffer.size());
            SendMessageW(control, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            items.emplace_back(buffer.data());
        }
    }
    return items;
}

int SelectedIndex(HWND control, ListKind kind)
{
    switch (kind) {
    case ListKind::ListBox: return static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
    case ListKind::ComboBox: return static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    case ListKind::ListView:
        return static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    case ListKind::None: break;
    }
    return -1;
}

} // namespace simhost

#pragma once
// The dialogs of simhost.exe's thread and the lists in them, as scenario
// commands find and read them.
#include <string>
#include <vector>

#include <windows.h>

namespace simhost {

bool IsDialogWindow(HWND window);

// The dialogs of this thread that are shown, topmost first.
std::vector<HWND> ShownDialogs();

// The dialog a user would work in: the topmost enabled one (a modal dialog
// disables its owner), else the topmost shown one; nullptr when none is shown.
HWND CurrentDialog();

enum class ListKind { None, ListBox, ListView, ComboBox };

ListKind KindOfList(HWND control);
// The rows' texts (a list view's first column).
std::vector<std::wstring> ListItems(HWND control, ListKind kind);
// The selected row; -1 when none is.
int SelectedIndex(HWND control, ListKind kind);

} // namespace simhost

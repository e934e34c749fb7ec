// A plug-in of the tests' own for the scenario runner: a dialog with a list
// box, a list view, a check box, an edit, a context menu and buttons that ask
// the host's questions and the framework's file prompt, run in the host's
// event loop as the real plug-ins run theirs. The status line shows what the
// dialog was told, for the scenarios to check.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "frame/FrameMessages.h"
#include "frame/host/HostEvents.h"
#include "frame/host/HostUi.h"
#include "framework/PromptSeam.h"
#include "ProbeIds.h"

namespace {

HINSTANCE g_module = nullptr;
HWND g_dialog = nullptr;
HHOOK g_keys = nullptr;

// A plain dialog of the plug-in's own gets the dialog manager's keys (Tab,
// Enter, Escape) from this hook, as a framework dialog gets them from the
// host's loop.
LRESULT CALLBACK DialogKeys(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && g_dialog && msg->message >= WM_KEYFIRST &&
        msg->message <= WM_KEYLAST && (msg->hwnd == g_dialog || IsChild(g_dialog, msg->hwnd)) &&
        IsDialogMessageW(g_dialog, msg))
        msg->message = WM_NULL;
    return CallNextHookEx(g_keys, code, wParam, lParam);
}

void Status(HWND dialog, const std::wstring& text)
{
    SetDlgItemTextW(dialog, IDC_PROBE_STATUS, text.c_str());
}

void Fill(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_PROBE_LIST);
    for (const wchar_t* item : {L"alpha", L"beta", L"gamma"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND view = GetDlgItem(dialog, IDC_PROBE_VIEW);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<wchar_t*>(L"Name");
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    int row = 0;
    for (const wchar_t* item : {L"one", L"two", L"three"}) {
        LVITEMW entry{};
        entry.mask = LVIF_TEXT;
        entry.iItem = row++;
        entry.pszText = const_cast<wchar_t*>(item);
        SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry));
    }
}

void ShowContextMenu(HWND dialog, int x, int y)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, ID_PROBE_RENAME, L"&Rename");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, ID_PROBE_DELETE, L"&Delete");
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, dialog, nullptr);
    DestroyMenu(menu);
}

void Save(HWND dialog)
{
    PromptRequest request;
    request.kind = PromptKind::SaveFile;
    request.caption = L"Save probe";
    request.fileName = L"probe.txt";
    PromptAnswer answer = AfxPrompt(request);
    if (!answer.accepted) return Status(dialog, L"save: cancelled");
    HANDLE file = CreateFileW(answer.text.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Status(dialog, L"save: failed");
    DWORD written = 0;
    WriteFile(file, "probe\r\n", 7, &written, nullptr);
    CloseHandle(file);
    Status(dialog, std::wstring(L"saved ") + answer.text.GetString());
}

INT_PTR CALLBACK ProbeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Fill(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // As the real plug-ins: Enter closes only from the OK button.
            if (GetFocus() != GetDlgItem(dialog, IDOK)) {
                SendMessageW(dialog, WM_NEXTDLGCTL, 0, 0);
                return TRUE;
            }
            PostMessageW(nullptr, WM_DIALOG_DONE, IDOK, 0);
            return TRUE;
        case IDCANCEL: PostMessageW(nullptr, WM_DIALOG_DONE, IDCANCEL, 0); return TRUE;
        case IDC_PROBE_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                Status(dialog, L"list " + std::to_wstring(SendDlgItemMessageW(dialog, IDC_PROBE_LIST, LB_GETCURSEL, 0, 0)));
            return TRUE;
        case IDC_PROBE_CHECK:
            Status(dialog, IsDlgButtonChecked(dialog, IDC_PROBE_CHECK) ? L"locked" : L"unlocked");
            return TRUE;
        case IDC_PROBE_EDIT:
            if (HIWORD(wParam) == EN_CHANGE) {
                wchar_t text[64] = {};
                GetDlgItemTextW(dialog, IDC_PROBE_EDIT, text, 64);
                Status(dialog, std::wstring(L"edit ") + text);
            }
            return TRUE;
        case IDC_PROBE_ASK: {
            short answer = message_box_yes_no_cancel(L"Keep the probe?", L"Probe", 2, nullptr);
            Status(dialog, L"answer " + std::to_wstring(answer));
            return TRUE;
        }
        case IDC_PROBE_SAVE: Save(dialog); return TRUE;
        case IDC_PROBE_DOCUMENTS: {
            wchar_t path[MAX_PATH] = {};
            SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, path);
            Status(dialog, path);
            return TRUE;
        }
        case ID_PROBE_RENAME: Status(dialog, L"menu rename"); return TRUE;
        case ID_PROBE_DELETE: Status(dialog, L"menu delete"); return TRUE;
        default: break;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom == IDC_PROBE_VIEW && header->code == LVN_ITEMCHANGED) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
                Status(dialog, L"view " + std::to_wstring(change->iItem));
        }
        return TRUE;
    }
    case WM_CONTEXTMENU:
        ShowContextMenu(dialog, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    default: break;
    }
    return FALSE;
}

} // namespace

extern "C" __declspec(dllexport) int m_version(int version)
{
    return static_cast<unsigned>(version - 2100) < 100u ? version : 2100;
}

extern "C" __declspec(dllexport) int m_main(void*)
{
    HWND owner = get_MainFrame() ? get_MainFrame()->GetSafeHwnd() : nullptr;
    HWND dialog = CreateDialogParamW(g_module, MAKEINTRESOURCEW(IDD_PROBE), owner, ProbeProc, 0);
    if (!dialog) return static_cast<int>(0x80000000u);
    ShowWindow(dialog, SW_SHOW);
    g_dialog = dialog;
    g_keys = SetWindowsHookExW(WH_GETMESSAGE, DialogKeys, nullptr, GetCurrentThreadId());
    for (;;) {
        MCEvent event;
        bool picked = false;
        if (get_event(nullptr, &event, MC_EVENT_DIALOG_DONE, 0, 0, &picked) != 0) break;
        if (event.kind == MC_EVENT_DIALOG_DONE && (event.code == IDOK || event.code == IDCANCEL)) break;
    }
    UnhookWindowsHookEx(g_keys);
    g_dialog = nullptr;
    DestroyWindow(dialog);
    return static_cast<int>(0x80000000u);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) g_module = module;
    return TRUE;
}

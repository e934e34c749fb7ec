// A plug-in of the tests' own for the scenario runner: a dialog with a list
// box, a list view, a check box, an edit, a context menu and buttons that ask
// the host's questions and the framework's file prompt, and buttons that call
// the host's part operations with the plug-ins' own arguments, run in the
// host's event loop as the real plug-ins run theirs. The status line shows what the
// dialog was told, for the scenarios to check. One button throws from a
// framework message handler, for the road of an error to the user.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "framework/AfxWin.h"
#include "framework/Exceptions.h"
#include "framework/PromptSeam.h"
#include "hostapi/HostEvents.h"
#include "hostapi/HostMessages.h"
#include "hostapi/HostPart.h"
#include "hostapi/HostUi.h"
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

void Status(HWND dialog, const std::wstring& text) { SetDlgItemTextW(dialog, IDC_PROBE_STATUS, text.c_str()); }

void Fill(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_PROBE_LIST);
    for (const wchar_t* item : {L"alpha", L"beta", L"gamma"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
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
    HMENU more = CreatePopupMenu();
    AppendMenuW(more, MF_STRING, ID_PROBE_SORT, L"&Sort");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), L"&More");
    AppendMenuW(menu, MF_STRING, ID_PROBE_COPY, L"&Copy");
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, dialog, nullptr);
    DestroyMenu(menu); // and its submenu
}

void Save(HWND dialog)
{
    PromptRequest request;
    request.kind = PromptKind::SaveFile;
    request.caption = L"Save probe";
    request.fileName = L"probe.txt";
    PromptAnswer answer = AfxPrompt(request);
    if (!answer.accepted) return Status(dialog, L"save: cancelled");
    HANDLE file =
        CreateFileW(answer.text.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Status(dialog, L"save: failed");
    DWORD written = 0;
    WriteFile(file, "probe\r\n", 7, &written, nullptr);
    CloseHandle(file);
    Status(dialog, std::wstring(L"saved ") + answer.text.GetString());
}

std::wstring Num(double value)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%g", value);
    return text;
}

std::wstring EditText(HWND dialog)
{
    wchar_t text[MAX_PATH] = {};
    GetDlgItemTextW(dialog, IDC_PROBE_EDIT, text, MAX_PATH);
    return text;
}

// Merges the part file named in the edit and moves the merged geometry of one
// component (levels 1 and 10) from the origin to the work coordinate system's
// origin, in one undo transaction, with the calls and arguments of the merge
// plug-in. With the check box on, the placement view is the active plane's
// turned a quarter about Z.
void Merge(HWND dialog)
{
    const std::wstring path = EditText(dialog);
    UndoTransStart();
    set_clr_sel_bits_all(1024, 4, 4, 1, 0x19058F, false, false);
    const bool merged = DoFileOpen(path.c_str(), true, false, 2, true, nullptr, nullptr);
    short view = 0;
    if (merged) {
        const int levels[] = {1, 10};
        const Plane wcs = Planes.GetActivePlane(3);
        view = wcs.GetShortViewNo(true);
        if (IsDlgButtonChecked(dialog, IDC_PROBE_CHECK)) {
            Matrix33 turned = wcs.GetMatrix();
            turned.RotateAboutAxis(2, 1 * 90.0);
            view = turned.GetViewNo(true);
        }
        for (int level : levels) set_level_visible(level, true);
        sel_mask_type mask;
        mask.Clear();
        mask.useLevels = true;
        for (int level : levels) mask.levelMask.Add(level);
        if (mask.levelMask.GetSize() > 0) set_clr_sel_bits_all_sm(4, 0, 0, 1, mask, false, false);
        set_clr_sel_bits_all(0, 4, 0, 1024, 0x19058F, false, false);
        const p_3d source{0, 0, 0};
        const p_3d target = wcs.GetOriginInWorldCoordinates();
        bool result = false;
        translate_silent(nullptr, true, 0, source, target, 1, view, &result);
        set_clr_sel_bits_all(0, 12, 12, 4, 0x19058F, false, false);
        rebuild_graphics();
    }
    UndoTransCommit();
    Status(dialog, merged ? L"merge 1 view " + std::to_wstring(view) : L"merge 0");
}

// As the authoring plug-in captures a component: select, then collect the
// levels of the selected entities in database order.
void Select(HWND dialog)
{
    bool ok = false;
    const int result = select_ents(L"Select the component's geometry", 0x1F1FFF, &ok, 0, nullptr, nullptr, true);
    if (result != 0 || !ok) {
        clearprompt();
        return Status(dialog, L"select: cancelled");
    }
    DB_LIST_ENT* iterator = db_start;
    DB_LIST_ENT* previous = nullptr;
    ent entity{};
    std::vector<int> levels;
    std::wstring ids;
    for (;;) {
        get_ent(&iterator, &previous, &entity, 4, 0x1F1FFF, &ok);
        if (!ok) break;
        ids += L" " + std::to_wstring(entity.ent_idn);
        bool known = false;
        for (int level : levels) known = known || level == entity.level;
        if (!known) levels.push_back(entity.level);
    }
    clearprompt();
    std::wstring text = L"levels";
    for (int level : levels) text += L" " + std::to_wstring(level);
    Status(dialog, text + L"; ids" + ids);
}

void PickPoint(HWND dialog)
{
    unsigned char how = 0;
    p_3d point{};
    bool ok = false;
    point_proc(L"Pick the component's point", &how, &point, &ok);
    clear_repaint_pts();
    if (!ok) return Status(dialog, L"point: cancelled");
    Status(dialog,
           L"point " + Num(point.x) + L" " + Num(point.y) + L" " + Num(point.z) + L" how " + std::to_wstring(how));
}

// As the merge plug-in starts the dynamic transform of the merged geometry.
void DynamicTransform(HWND dialog)
{
    set_clr_sel_bits_all(4, 0, 0, 1, 0x19058F, false, false);
    set_clr_sel_bits_all(0, 4, 0, 1024, 0x19058F, false, false);
    CWnd* window = CWnd::FromHandle(dialog);
    AfxSuspendThisWindow(window, 0, 6, nullptr);
    const bool ran = run_FT_command(L"Mastercam", L"DynamicXform");
    AfxResumeThisWindow(window, 9);
    Status(dialog, ran ? L"xform 1" : L"xform 0");
}

// As the authoring plug-in opens a part: the host's chooser from the folder in
// the edit, then the path into geo_filename.
void Open(HWND dialog)
{
    CString path(EditText(dialog).c_str());
    const int result = OpenFile(path, CWnd::FromHandle(dialog), false);
    if (result == 1) {
        wcscpy_s(geo_filename, 260, path.GetString());
        UpdateCurrentPartName();
    }
    Status(dialog, L"open " + std::to_wstring(result) + (result == 1 ? L" " + std::wstring(path.GetString()) : L""));
}

void Group(HWND dialog)
{
    const op_group* group = GroupsMachineGroup(nullptr);
    if (!group) return Status(dialog, L"group none");
    const StockInfo stock = group->stock;
    Status(dialog,
           L"group view " + std::to_wstring(group->viewNo) + L" stock " + std::to_wstring(group->hasStock) +
               L" shape " + std::to_wstring(stock.shape) + L" size " + Num(stock.size[0]) + L" " + Num(stock.size[1]) +
               L" " + Num(stock.size[2]) + L" origin " + Num(stock.origin.x) + L" " + Num(stock.origin.y) + L" " +
               Num(stock.origin.z) + L" code " + std::to_wstring(stock.originPosition) + L" view " +
               std::to_wstring(stock.view));
}

// Runs a button's action; nothing it throws leaves the dialog procedure.
void Guarded(HWND dialog, void (*action)(HWND))
{
    try {
        action(dialog);
    } catch (...) {
        SetDlgItemTextW(dialog, IDC_PROBE_STATUS, L"error");
    }
}

// The dialog is a plain one, but its error button's click goes through a
// framework window of its own, as in the real plug-ins' dialogs: the handler
// throws a damaged-file error, the framework shows it ("Korvo Error") and the
// dialog goes on. Every other message goes on to ProbeProc.
class FrameworkSide : public CWnd {
protected:
    afx_msg void OnError()
    {
        throw CArchiveException(CArchiveException::endOfFile, CString(L"C:\\Korvo\\probe.smk"), 12);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FrameworkSide, CWnd)
ON_BN_CLICKED(IDC_PROBE_ERROR, &FrameworkSide::OnError)
END_MESSAGE_MAP()

INT_PTR CALLBACK ProbeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: Fill(dialog); return TRUE;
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
                Status(dialog,
                       L"list " + std::to_wstring(SendDlgItemMessageW(dialog, IDC_PROBE_LIST, LB_GETCURSEL, 0, 0)));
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
        case IDC_PROBE_MERGE: Guarded(dialog, Merge); return TRUE;
        case IDC_PROBE_SELECT: Guarded(dialog, Select); return TRUE;
        case IDC_PROBE_POINT: Guarded(dialog, PickPoint); return TRUE;
        case IDC_PROBE_XFORM: Guarded(dialog, DynamicTransform); return TRUE;
        case IDC_PROBE_OPEN: Guarded(dialog, Open); return TRUE;
        case IDC_PROBE_GROUP: Guarded(dialog, Group); return TRUE;
        case ID_PROBE_RENAME: Status(dialog, L"menu rename"); return TRUE;
        case ID_PROBE_DELETE: Status(dialog, L"menu delete"); return TRUE;
        case ID_PROBE_SORT: Status(dialog, L"menu sort"); return TRUE;
        case ID_PROBE_COPY: Status(dialog, L"menu copy"); return TRUE;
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
    FrameworkSide framework; // lets go of the dialog when it is destroyed
    framework.SubclassWindow(dialog);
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

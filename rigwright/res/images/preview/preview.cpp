// Shows Rigwright's resource images in the native controls that will carry them (tool
// bar, bitmap buttons, push-like check boxes, the placement picture with its radio
// buttons over it), copies the window into a PNG and quits. Prints the dialog base units
// of a template in "MS Shell Dlg" 8 pt. Run by preview.sh; not part of the build.
// Usage: preview.exe IMAGE_FOLDER OUT.png RADIOS.txt
//   RADIOS.txt: ten lines "x y width height" in dialog units from the picture's origin.
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring g_folder, g_out;
int g_radios[10][4];
// Dialog units of the picture; x a multiple of 4 and y of 8 map to whole pixels under Wine.
const int PICTURE_X = 8, PICTURE_Y = 24;

// Loads a PNG the way the framework's CPngImage does: a 32-bit DIB of straight ARGB.
HBITMAP LoadPng(const wchar_t* name)
{
    std::wstring path = g_folder + L"\\" + name;
    Gdiplus::Bitmap image(path.c_str());
    if (image.GetLastStatus() != Gdiplus::Ok) {
        wprintf(L"cannot load %ls\n", path.c_str());
        return nullptr;
    }
    UINT width = image.GetWidth(), height = image.GetHeight();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Gdiplus::BitmapData data{};
    data.Width = width;
    data.Height = height;
    data.Stride = static_cast<INT>(width * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = bits;
    Gdiplus::Rect rect(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    image.LockBits(&rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB, &data);
    image.UnlockBits(&data);
    return bitmap;
}

void SaveClientArea(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HDC windowDC = GetDC(window);
    HDC memoryDC = CreateCompatibleDC(windowDC);
    HBITMAP copy = CreateCompatibleBitmap(windowDC, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memoryDC, copy);
    BitBlt(memoryDC, 0, 0, client.right, client.bottom, windowDC, 0, 0, SRCCOPY);
    SelectObject(memoryDC, old);
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].FormatID == Gdiplus::ImageFormatPNG) {
            Gdiplus::Bitmap(copy, nullptr).Save(g_out.c_str(), &codecs[i].Clsid, nullptr);
        }
    }
    DeleteObject(copy);
    DeleteDC(memoryDC);
    ReleaseDC(window, windowDC);
}

// A child control placed in dialog units.
HWND Child(HWND dialog, const wchar_t* className, DWORD style, int x, int y, int width, int height, int id)
{
    RECT rect{x, y, x + width, y + height};
    MapDialogRect(dialog, &rect);
    HWND child = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(child, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), 0);
    return child;
}

void SetImage(HWND button, const wchar_t* png)
{
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(LoadPng(png)));
}

// The tool bar as the framework's CToolBar makes it, three buttons disabled.
void AddToolBar(HWND dialog)
{
    HWND toolBar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER, 0,
                                   0, 0, 0, dialog, reinterpret_cast<HMENU>(0xE800), nullptr, nullptr);
    SendMessageW(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    SendMessageW(toolBar, TB_SETBUTTONSIZE, 0, MAKELPARAM(23, 23));
    const int ids[] = {32783, 32778, 32779, 32780, 0, 32781, 32782, 0, 32786, 32788};
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int id : ids) {
        TBBUTTON button{};
        if (id == 0) {
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = image++;
            button.idCommand = id;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(button);
    }
    SendMessageW(toolBar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(LoadPng(L"toolbar.png"))};
    SendMessageW(toolBar, TB_ADDBITMAP, image, reinterpret_cast<LPARAM>(&add));
    for (int id : {32779, 32780, 32782}) SendMessageW(toolBar, TB_ENABLEBUTTON, id, MAKELPARAM(FALSE, 0));
    SendMessageW(toolBar, TB_AUTOSIZE, 0, 0);
}

void AddControls(HWND dialog)
{
    AddToolBar(dialog);
    HWND picture = Child(dialog, L"STATIC", SS_BITMAP, PICTURE_X, PICTURE_Y, 10, 10, 18022);
    SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(LoadPng(L"placement.png")));
    for (int i = 0; i < 10; ++i) {
        const int* at = g_radios[i];
        HWND radio = Child(dialog, L"BUTTON", BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                           PICTURE_X + at[0], PICTURE_Y + at[1], at[2], at[3], 18037 + i);
        if (i == 1) SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    }
    // Bitmap buttons (the last one disabled) and the lock as push-like and as plain check box.
    int y = PICTURE_Y + 100;
    SetImage(Child(dialog, L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, 8, y, 14, 12, 18021), L"pick-point.png");
    SetImage(Child(dialog, L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, 26, y, 14, 12, 18023), L"open-folder.png");
    HWND disabled = Child(dialog, L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, 44, y, 14, 12, 18030);
    SetImage(disabled, L"pick-point.png");
    EnableWindow(disabled, FALSE);
    HWND locked = Child(dialog, L"BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP, 66, y, 14, 12, 18052);
    SetImage(locked, L"lock-closed.png");
    SendMessageW(locked, BM_SETCHECK, BST_CHECKED, 0);
    SetImage(Child(dialog, L"BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP, 84, y, 14, 12, 18053),
             L"lock-open.png");
    SetImage(Child(dialog, L"BUTTON", BS_AUTOCHECKBOX | BS_BITMAP, 102, y, 24, 12, 18054), L"lock-open.png");
    // A lone radio button on the plain face shows where the circle sits in its rectangle.
    Child(dialog, L"BUTTON", BS_AUTORADIOBUTTON, 140, y, 10, 10, 18060);
    RECT probe{140, y, 150, y + 10};
    MapDialogRect(dialog, &probe);
    wprintf(L"lone radio button (10 x 10 DLU) at pixels %ld,%ld - %ld,%ld\n", probe.left, probe.top, probe.right,
            probe.bottom);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT units{0, 0, 400, 800};
        MapDialogRect(dialog, &units);
        wprintf(L"base units: 400 x 800 DLU = %ld x %ld px; button face #%06lx (BGR)\n", units.right, units.bottom,
                static_cast<unsigned long>(GetSysColor(COLOR_BTNFACE)));
        AddControls(dialog);
        SetTimer(dialog, 1, 1500, nullptr);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // The placement radio buttons draw transparent, as in the authoring dialog.
        UINT id = static_cast<UINT>(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (id - 18037u > 9u) return FALSE;
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    case WM_TIMER:
        KillTimer(dialog, 1);
        SaveClientArea(dialog);
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// An empty template in "MS Shell Dlg" 8 pt; the controls are added in WM_INITDIALOG.
std::vector<WORD> DialogTemplate()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD));
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
    dialog->style = DS_SETFONT | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;
    dialog->cx = 230;
    dialog->cy = 150;
    auto text = [&](const wchar_t* s) {
        for (; *s; ++s) words.push_back(static_cast<WORD>(*s));
        words.push_back(0);
    };
    words.push_back(0); // no menu
    words.push_back(0); // the dialog class
    text(L"Rigwright images");
    words.push_back(8); // point size
    text(L"MS Shell Dlg");
    return words;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) return 2;
    g_folder = argv[1];
    g_out = argv[2];
    FILE* radios = _wfopen(argv[3], L"r");
    if (!radios) return 2;
    for (auto& at : g_radios) {
        if (fscanf(radios, "%d %d %d %d", &at[0], &at[1], &at[2], &at[3]) != 4) return 2;
    }
    fclose(radios);
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
    std::vector<WORD> dialog = DialogTemplate();
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<DLGTEMPLATE*>(dialog.data()), nullptr, DialogProc, 0);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}

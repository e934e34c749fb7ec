// The framework's file and folder dialogs (through the prompt seam), PNG
// images and CImage, the tool bar, the list-view control and menus, under
// Wine. Reports and prompts are kept quiet by WindowTests.cpp's environment.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/AfxDlgs.h"
#include "framework/AfxExt.h"
#include "framework/AfxImages.h"
#include "framework/PromptSeam.h"
#include "tests/framework/res/WindowTestIds.h"

namespace {

// Drives the framework's dialogs, images and controls end to end. Each file-dialog test installs a
// ScriptedAnswer so DoModal goes to the prompt seam, then checks both the path the dialog splits
// up and the single PromptRequest it recorded. Image tests load the 4x3 pattern resource, read its
// pixels back with GetDIBits through Pixels, and compare them with kPattern, also round-tripping
// them through a PNG in the temp folder. ToolsTest creates a modeless ToolsDialog for each test,
// and that dialog's message map collects commands, selections and edited labels into members the
// tests inspect; W turns CString results into std::wstring so gtest can compare and print them.
std::wstring W(const CString& s) { return std::wstring(s.GetString()); }

// GetModuleHandleW only finds a module already loaded in this process, returns null otherwise, and
// adds no reference.
HINSTANCE FrameworkModule() { return ::GetModuleHandleW(L"KorvoFramework.dll"); }

// Answers every prompt with one fixed answer while it lives, and keeps the
// requests.
class ScriptedAnswer {
public:
    // The lambda captures the answer by value, so it outlives the argument; clearing the records
    // here makes each test or loop pass see only its own request, which the size-1 checks rely on.
    explicit ScriptedAnswer(PromptAnswer answer)
        : m_answerer([answer](const PromptRequest&) -> std::optional<PromptAnswer> { return answer; })
    {
        AfxClearPromptRecords();
    }
    // An accepted OK answer whose text is the full chosen path; the dialog then splits that path
    // into name, title, extension and folder.
    static PromptAnswer Chosen(const wchar_t* path)
    {
        PromptAnswer a;
        a.accepted = true;
        a.button = IDOK;
        a.text = path;
        return a;
    }

private:
    ScopedPromptAnswerer m_answerer;
};

// =============================================================================
// File and folder dialogs

TEST(FileDialog, SaveDialogAsksThroughTheSeamAndSplitsTheAnswer)
{
    // The chosen name holds two dots, and the title check below shows that only the last dot
    // splits off the extension.
    ScriptedAnswer answer(ScriptedAnswer::Chosen(L"C:\\lib\\setups\\Vice 6.5.smk"));
    CFileDialog dlg(FALSE, L"smk", L"Vice", OFN_OVERWRITEPROMPT, L"Fixtures (*.smk)|*.smk|All files (*.*)|*.*||");
    dlg.m_ofn.lpstrInitialDir = L"C:\\lib\\setups";
    dlg.m_ofn.lpstrTitle = L"Save fixture";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(W(dlg.GetPathName()), L"C:\\lib\\setups\\Vice 6.5.smk");
    EXPECT_EQ(W(dlg.GetFileName()), L"Vice 6.5.smk");
    EXPECT_EQ(W(dlg.GetFileTitle()), L"Vice 6.5");
    EXPECT_EQ(W(dlg.GetFileExt()), L"smk");
    EXPECT_EQ(W(dlg.GetFolderPath()), L"C:\\lib\\setups");
    auto records = AfxGetPromptRecords();
    ASSERT_EQ(records.size(), 1u);
    const PromptRequest& r = records[0].request;
    EXPECT_EQ(r.kind, PromptKind::SaveFile);
    EXPECT_EQ(W(r.caption), L"Save fixture");
    EXPECT_EQ(W(r.initialFolder), L"C:\\lib\\setups");
    EXPECT_EQ(W(r.fileName), L"Vice");
    EXPECT_EQ(W(r.defaultExt), L"smk");
    // The filter reaches the request with its closing double bar reduced to one.
    EXPECT_EQ(W(r.filter), L"Fixtures (*.smk)|*.smk|All files (*.*)|*.*|");
    EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
}

TEST(FileDialog, AnswersAndTheirResults)
{
    struct Case {
        BOOL open;
        const wchar_t* defExt;
        PromptAnswer answer;
        INT_PTR result;
        std::wstring path;
        PromptKind kind;
    };
    PromptAnswer cancelled; // not accepted
    // Each row gets a fresh answer and dialog; a cancel gives IDCANCEL and an empty path for both
    // open and save, and with no default extension a typed name stays as it is.
    const Case cases[] = {
        {TRUE, L"smk", ScriptedAnswer::Chosen(L"D:\\a.smk"), IDOK, L"D:\\a.smk", PromptKind::OpenFile},
        {TRUE, nullptr, cancelled, IDCANCEL, L"", PromptKind::OpenFile},
        {FALSE, L"smk", cancelled, IDCANCEL, L"", PromptKind::SaveFile},
        // A typed name without extension gets the default one...
        {FALSE, L"smk", ScriptedAnswer::Chosen(L"D:\\lib\\New"), IDOK, L"D:\\lib\\New.smk", PromptKind::SaveFile},
        // ... but a name with a dot in a folder's name still counts as without.
        {FALSE, L"png", ScriptedAnswer::Chosen(L"D:\\v1.2\\thumb"), IDOK, L"D:\\v1.2\\thumb.png", PromptKind::SaveFile},
        {FALSE, nullptr, ScriptedAnswer::Chosen(L"D:\\lib\\New"), IDOK, L"D:\\lib\\New", PromptKind::SaveFile},
    };
    for (const Case& c : cases) {
        ScriptedAnswer answer(c.answer);
        CFileDialog dlg(c.open, c.defExt);
        // The streamed path length only labels which row failed.
        EXPECT_EQ(dlg.DoModal(), c.result) << c.path.size();
        EXPECT_EQ(W(dlg.GetPathName()), c.path);
        auto records = AfxGetPromptRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].request.kind, c.kind);
    }
}

TEST(FolderPicker, TitleAndStartFolderReachTheSeam)
{
    ScriptedAnswer answer(ScriptedAnswer::Chosen(L"Z:\\tmp\\setups"));
    CFolderPickerDialog dlg;
    // Kept in a wstring that outlives DoModal, because m_ofn holds only the pointer.
    std::wstring start = L"C:\\users\\Public\\Documents\\Korvo\\fixtures";
    // Non-ASCII caption, to show that wide text reaches the request unchanged.
    dlg.m_ofn.lpstrTitle = L"Ordner f\u00fcr die Spannmittelkonfigurationen w\u00e4hlen";
    dlg.m_ofn.lpstrInitialDir = start.c_str();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(W(dlg.GetPathName()), L"Z:\\tmp\\setups");
    EXPECT_EQ(W(dlg.GetFolderPath()), L"Z:\\tmp\\setups");
    auto records = AfxGetPromptRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].request.kind, PromptKind::ChooseFolder);
    EXPECT_EQ(W(records[0].request.caption), L"Ordner f\u00fcr die Spannmittelkonfigurationen w\u00e4hlen");
    EXPECT_EQ(W(records[0].request.initialFolder), start);
    // The picker is a CFileDialog at run time, so code that handles file dialogs also accepts it.
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CFileDialog)));
}

TEST(FolderPicker, CancelLeavesNoPath)
{
    ScriptedAnswer answer(PromptAnswer{});
    // The constructor's folder still reaches the request even though the answer is a cancel.
    CFolderPickerDialog dlg(L"C:\\start");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.GetPathName().IsEmpty());
    EXPECT_EQ(W(AfxGetPromptRecords().at(0).request.initialFolder), L"C:\\start");
}

// =============================================================================
// PNG images and CImage

// The bitmap's pixels as 0xAARRGGBB, top row first.
std::vector<std::uint32_t> Pixels(HBITMAP hBitmap, int& width, int& height)
{
    BITMAP bm{};
    ::GetObjectW(hBitmap, sizeof bm, &bm);
    width = bm.bmWidth;
    height = bm.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, so pixel (x, y) lands at index y * width + x; in
    // the 30x20 test, (3, 4) is index 123.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // One uint32 per pixel matches biBitCount 32, so rows need no padding and the buffer holds
    // exactly width * height entries.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // GetDIBits needs a DC for the conversion; the screen DC is borrowed and released right after.
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, hBitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    return pixels;
}

// Expected contents of the IDP_PATTERN resource: three rows of four opaque pixels, in the
// 0xAARRGGBB layout that Pixels returns.
const std::vector<std::uint32_t> kPattern = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, //
    0xFF000000, 0xFF0A141E, 0xFFC86432, 0xFF808080, //
    0xFFFFFF00, 0xFFFFFF00, 0xFFFFFF00, 0xFFFFFF00,
};

// Takes the vector by value and masks off the top byte, so comparisons ignore alpha, which the
// bitmap-to-PNG path does not keep.
std::vector<std::uint32_t> WithoutAlpha(std::vector<std::uint32_t> pixels)
{
    for (auto& p : pixels) p &= 0x00FFFFFF;
    return pixels;
}

TEST(PngImage, LoadsFromTheCurrentResourceHandle)
{
    CPngImage png;
    // With no module given, Load reads from the current resource handle, which here is the test
    // executable.
    ASSERT_TRUE(png.Load(IDP_PATTERN));
    BITMAP bm{};
    ASSERT_TRUE(png.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    int width = 0, height = 0;
    EXPECT_EQ(Pixels(png, width, height), kPattern);
}

TEST(PngImage, MissingResourcesLoadNothing)
{
    CPngImage png;
    EXPECT_FALSE(png.Load(9999));
    EXPECT_FALSE(png.Load(IDP_PATTERN, FrameworkModule())); // explicitly another module
    // The resource handle is process-wide state, so it is saved and restored to keep later tests
    // loading from the executable.
    HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(FrameworkModule());
    EXPECT_FALSE(png.Load(IDP_PATTERN));
    // An explicit module wins over the current handle: the executable holds the pattern even while
    // the handle points at the framework module.
    EXPECT_TRUE(png.Load(IDP_PATTERN, ::GetModuleHandleW(nullptr)));
    AfxSetResourceHandle(saved);
    // The last successful load left a bitmap in place.
    EXPECT_EQ(png.m_hObject != nullptr, true);
    EXPECT_FALSE(png.LoadFromFile(L"C:\\no\\such\\thumb.png"));
    EXPECT_NE(png.m_hObject, nullptr); // a failed load keeps the old picture
}

TEST(PngImage, DetachHandsTheBitmapOver)
{
    CPngImage png;
    ASSERT_TRUE(png.Load(IDP_PATTERN));
    // Detach hands ownership to the caller, so this test must delete the bitmap itself.
    HBITMAP hBitmap = png.Detach();
    EXPECT_NE(hBitmap, nullptr);
    EXPECT_EQ(png.m_hObject, nullptr);
    EXPECT_EQ(::GetObjectType(hBitmap), static_cast<DWORD>(OBJ_BITMAP));
    // The same object loads again after a detach (as LoadBitmaps reuses it).
    ASSERT_TRUE(png.Load(IDP_TOOLBAR));
    // The new load makes a fresh bitmap rather than reusing the detached one.
    EXPECT_NE(png.m_hObject, hBitmap);
    // Success here shows the detached handle was still a live GDI object owned by the test.
    EXPECT_TRUE(::DeleteObject(hBitmap));
}

std::wstring TempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    // Joined with no separator, relying on GetTempPathW returning the folder with a trailing
    // backslash.
    return std::wstring(dir) + name;
}

TEST(Image, SavesAPngThatLoadsBackTheSame)
{
    CPngImage png;
    ASSERT_TRUE(png.Load(IDP_PATTERN));
    CImage image;
    EXPECT_TRUE(image.IsNull());
    // Ownership moves from the PNG wrapper to the image; the test takes it back with Detach near
    // the end.
    image.Attach(png.Detach());
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 3);
    std::wstring path = TempFile(L"korvo-framework-image-test.png");
    ::DeleteFileW(path.c_str());
    // Any leftover file was deleted first, so a stale copy cannot pass the checks.
    ASSERT_EQ(image.Save(path.c_str(), Gdiplus::ImageFormatPNG), S_OK);

    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // The first eight bytes must be the standard PNG signature.
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    file.close();

    CPngImage loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    int width = 0, height = 0;
    // A bitmap carries no alpha into GDI+: colours are what must survive.
    EXPECT_EQ(WithoutAlpha(Pixels(loaded, width, height)), WithoutAlpha(kPattern));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    // After Detach the image is empty again, so the save below has nothing to write.
    HBITMAP detached = image.Detach();
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.Save(path.c_str(), Gdiplus::ImageFormatPNG), E_FAIL); // nothing to save
    ::DeleteObject(detached);
    ::DeleteFileW(path.c_str());
}

TEST(Image, DrawnBitmapIsSavedAsDrawn)
{
    CImage image;
    // 30 by 20 pixels at 24 bits; GetDC hands out a DC to draw into, paired with ReleaseDC below.
    ASSERT_TRUE(image.Create(30, 20, 24));
    HDC dc = image.GetDC();
    RECT all{0, 0, 30, 20};
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::FillRect(dc, &all, blue);
    ::DeleteObject(blue);
    ::SetPixel(dc, 3, 4, RGB(255, 0, 0));
    image.ReleaseDC();
    std::wstring path = TempFile(L"korvo-framework-drawn.png");
    ASSERT_EQ(image.Save(path.c_str()), S_OK); // the format from the extension
    CPngImage loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    int width = 0, height = 0;
    auto pixels = WithoutAlpha(Pixels(loaded, width, height));
    ASSERT_EQ(width, 30);
    ASSERT_EQ(height, 20);
    // Pixel (3, 4) sits at 4 * 30 + 3 = 123, and red reads back as 0x00FF0000 once alpha is
    // masked.
    EXPECT_EQ(pixels[4 * 30 + 3], 0x00FF0000u);
    // The corner keeps the blue fill.
    EXPECT_EQ(pixels[0], 0x000000FFu);
    ::DeleteFileW(path.c_str());
}

// =============================================================================
// A dialog with a tool bar, a list view and a picture, as the plug-ins build them

class ToolsDialog : public CDialog {
public:
    // Built from IDD_TOOLS; the tests read the members below to see which commands, selections and
    // label edits reached its message map.
    ToolsDialog() : CDialog(IDD_TOOLS) {}
    CToolBar m_toolBar;
    CListCtrl m_list;
    CStatic m_picture;
    // Ids in arrival order; tests compare whole vectors, so both order and repeats count.
    std::vector<UINT> m_commands;
    // One entry for each LVN_ITEMCHANGED that set the selected state.
    std::vector<int> m_changedItems;
    std::wstring m_labelEdited;

    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // Attaches the template's controls to m_list and m_picture; the tool bar is not in the
        // template and is created in OnInitDialog.
        DDX_Control(pDX, IDC_LISTVIEW, m_list);
        DDX_Control(pDX, IDC_PICTURE, m_picture);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Given the standard tool-bar id so that RepositionBars below finds and places it.
        m_toolBar.CreateEx(this, TBSTYLE_FLAT, 0x50402834, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR);
        m_toolBar.LoadToolBar(IDR_TOOLBAR);
        CPngImage png;
        png.Load(IDP_TOOLBAR);
        // The PNG strip becomes the button image; Detach passes the bitmap on, so the local
        // wrapper no longer holds it.
        m_toolBar.SetBitmap(png.Detach());
        m_toolBar.ShowWindow(SW_SHOW);
        m_toolBar.SetBarStyle(0x2034);
        // Places the tool bar along the top and stretches it to the client width, which the first
        // ToolsTest checks.
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
        return TRUE;
    }
    afx_msg void OnCommandRange(UINT id) { m_commands.push_back(id); }
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // Only changes that set the selected bit are kept, so focus-only changes and deselections
        // are ignored.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED))
            m_changedItems.push_back(change->iItem);
        *result = 0;
    }
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result)
    {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        // pszText is null when the edit is cancelled, and then the previous label stays.
        if (info->item.pszText) m_labelEdited = info->item.pszText;
        *result = TRUE; // accept
    }
    DECLARE_MESSAGE_MAP()
};

// Routes every id from the first to the third command, inclusive, plus two list notifications from
// IDC_LISTVIEW, to the handlers.
BEGIN_MESSAGE_MAP(ToolsDialog, CDialog)
ON_COMMAND_RANGE(ID_FIRST_COMMAND, ID_THIRD_COMMAND, &ToolsDialog::OnCommandRange)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LISTVIEW, &ToolsDialog::OnItemChanged)
ON_NOTIFY(LVN_ENDLABELEDITW, IDC_LISTVIEW, &ToolsDialog::OnEndLabelEdit)
END_MESSAGE_MAP()

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created modeless so tests can drive the controls while it stays up; shown and brought to
        // the foreground for the focus and keyboard tests.
        ASSERT_TRUE(dlg.Create(IDD_TOOLS, nullptr));
        dlg.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(dlg.m_hWnd);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        // Frees the temporary wrappers handed out during the test, such as the edit returned by
        // EditLabel.
        AfxDeleteTempMap();
    }
    ToolsDialog dlg;
};

// Sent, not posted, so the control handles the click before this returns.
void ClickAt(HWND hWnd, POINT pt)
{
    ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

POINT ButtonCentre(CToolBar& bar, UINT id)
{
    RECT rect{};
    bar.SendMessage(TB_GETRECT, id, reinterpret_cast<LPARAM>(&rect));
    // TB_GETRECT takes a command id, not an index; the centre of that rectangle is where the click
    // lands.
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(ToolsTest, ToolBarComesFromItsResourceAndSitsOnTop)
{
    CToolBar& bar = dlg.m_toolBar;
    ASSERT_NE(bar.m_hWnd, nullptr);
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    // Four items counting the separator, which reports id 0 and still takes up an index.
    EXPECT_EQ(bar.GetCount(), 4);
    const UINT expected[] = {ID_FIRST_COMMAND, 0, ID_SECOND_COMMAND, ID_THIRD_COMMAND};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar.GetItemID(i), expected[i]) << i;
    EXPECT_EQ(bar.CommandToIndex(ID_THIRD_COMMAND), 3);
    EXPECT_EQ(bar.GetBarStyle(), 0x2034u);
    // Bar styles are not window styles.
    EXPECT_EQ(bar.GetStyle() & (CBRS_GRIPPER | CBRS_ALIGN_TOP), 0u);
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_TOOLTIPS);
    RECT barRect, client;
    bar.GetWindowRect(&barRect);
    dlg.GetClientRect(&client);
    POINT topLeft{barRect.left, barRect.top};
    dlg.ScreenToClient(&topLeft);
    EXPECT_EQ(topLeft.y, 0);
    EXPECT_GT(barRect.bottom - barRect.top, 15);
    // The bar spans the dialog's full client width.
    EXPECT_EQ(barRect.right - barRect.left, client.right - client.left);
}

TEST_F(ToolsTest, ToolBarButtonsSendTheirCommandsUnlessDisabled)
{
    CToolBar& bar = dlg.m_toolBar;
    ClickAt(bar.m_hWnd, ButtonCentre(bar, ID_SECOND_COMMAND));
    EXPECT_EQ(dlg.m_commands, std::vector<UINT>{ID_SECOND_COMMAND});
    // Once disabled, the next click on the second button is dropped, while the third button still
    // fires.
    bar.SendMessage(TB_ENABLEBUTTON, ID_SECOND_COMMAND, MAKELPARAM(FALSE, 0));
    ClickAt(bar.m_hWnd, ButtonCentre(bar, ID_SECOND_COMMAND));
    ClickAt(bar.m_hWnd, ButtonCentre(bar, ID_THIRD_COMMAND));
    EXPECT_EQ(dlg.m_commands, (std::vector<UINT>{ID_SECOND_COMMAND, ID_THIRD_COMMAND}));
}

TEST_F(ToolsTest, ListControlInReportView)
{
    CListCtrl& list = dlg.m_list;
    RECT client;
    list.GetClientRect(&client);
    // One column as wide as the list, so each row shows its whole text.
    EXPECT_EQ(list.InsertColumn(0, L"", LVCFMT_LEFT, client.right - client.left), 0);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP));
    EXPECT_EQ(list.InsertItem(0, L"Jaw"), 0);
    EXPECT_EQ(list.InsertItem(1, L"Base"), 1);
    EXPECT_EQ(list.InsertItem(list.GetItemCount(), L"Stop"), 2);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(W(list.GetItemText(1, 0)), L"Base");
    // A 700-character text comes back whole, so GetItemText is not capped by a short buffer.
    std::wstring longName(700, L'x');
    EXPECT_TRUE(list.SetItemText(2, 0, longName.c_str()));
    EXPECT_EQ(W(list.GetItemText(2, 0)), longName);
    EXPECT_EQ(list.GetSelectionMark(), -1);
    // Setting the state sends LVN_ITEMCHANGED at once, which is why m_changedItems already holds 1
    // a few lines down.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(1);
    EXPECT_EQ(list.GetSelectionMark(), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(dlg.m_changedItems, std::vector<int>{1}); // the notification reached the dialog's map
    // Deleting item 0 shifts the rest up, so the second item is now at index 0.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(W(list.GetItemText(0, 0)), L"Base");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ToolsTest, LabelEditEndsWithANotificationToTheDialog)
{
    CListCtrl& list = dlg.m_list;
    list.InsertColumn(0, L"", LVCFMT_LEFT, 100);
    list.InsertItem(0, L"Component 1");
    list.SetFocus();
    // EditLabel returns a temporary edit wrapper, which TearDown frees.
    CEdit* edit = list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"Clamp");
    list.SetFocus(); // the edit loses the focus: the edit ends
    EXPECT_EQ(dlg.m_labelEdited, L"Clamp");
    // The handler returned TRUE, which is what lets the new text stay on the item.
    EXPECT_EQ(W(list.GetItemText(0, 0)), L"Clamp");
}

TEST_F(ToolsTest, PictureControlShowsTheBitmapItIsGiven)
{
    CPngImage png;
    ASSERT_TRUE(png.Load(IDP_PATTERN));
    // Detached so the test owns the bitmap and deletes it after clearing the control.
    HBITMAP hBitmap = png.Detach();
    dlg.m_picture.SetBitmap(hBitmap);
    EXPECT_EQ(dlg.m_picture.GetBitmap(), hBitmap);
    HBITMAP previous = dlg.m_picture.SetBitmap(nullptr); // clears the picture
    EXPECT_EQ(previous, hBitmap);
    EXPECT_EQ(dlg.m_picture.GetBitmap(), nullptr);
    ::DeleteObject(hBitmap);
}

TEST_F(ToolsTest, ContextMenuCommandReachesTheDialog)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_CONTEXT));
    // TrackPopupMenu needs the popup, the loaded menu's first submenu, not the menu bar itself.
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // The keys wait in the queue; the menu's own loop reads them: down to
    // the second item, then Enter.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        ::PostMessageW(dlg.m_hWnd, WM_KEYDOWN, key, 1);
        ::PostMessageW(dlg.m_hWnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
    RECT rect;
    dlg.GetWindowRect(&rect);
    // Runs its own modal loop until Enter ends it; without TPM_RETURNCMD the chosen command is
    // posted to the dialog instead of being returned.
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left + 20, rect.top + 20, &dlg));
    // The command arrives as a posted WM_COMMAND.
    MSG msg;
    // Pumps the queue for up to about a second, 100 rounds of 10 ms, until the posted command has
    // been dispatched.
    for (int i = 0; i < 100 && dlg.m_commands.empty(); ++i) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
    EXPECT_EQ(dlg.m_commands, std::vector<UINT>{ID_SECOND_COMMAND});
}

} // namespace

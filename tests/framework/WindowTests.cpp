// The framework's window side under Wine: message maps, dialogs, dialog data
// exchange, controls, module state and the exception barrier of the window
// procedures. Uses the dialog templates of res/WindowTests.rc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/AfxWin.h"
#include "framework/ErrorReport.h"
#include "framework/PromptSeam.h"
#include "tests/framework/res/WindowTestIds.h"

namespace {

// Turns a CString into std::wstring so that gtest can compare and print it.
std::wstring W(const CString& s) { return std::wstring(s.GetString()); }

// --- what the tests see of reports and prompts --------------------------------

struct Report {
    // One entry per error the framework reported, in order, as the reporter installed below
    // records it.
    std::wstring text;
    std::wstring caption;
};
// Shared by every test. Tests that count reports clear it first, often through DialogTest::SetUp.
std::vector<Report> g_reports;

// No test may leave a real message box waiting for a person: every prompt is
// answered (cancel, unless a test says otherwise) and every error recorded.
class QuietEnvironment : public ::testing::Environment {
public:
    // Runs once before any test. The std::optional members let the scoped objects be built here
    // and torn down in TearDown instead of living for the whole program.
    void SetUp() override
    {
        m_reporter.emplace([](const CString& text, const CString& caption) {
            g_reports.push_back({W(text), W(caption)});
        });
        // Every prompt gets a default PromptAnswer. A test that needs another answer installs its
        // own ScopedPromptAnswerer on top of this one.
        m_answerer.emplace([](const PromptRequest&) -> std::optional<PromptAnswer> { return PromptAnswer{}; });
    }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp, so each scoped object puts back what was there
        // before it.
        m_answerer.reset();
        m_reporter.reset();
    }

private:
    std::optional<AfxScopedErrorReporter> m_reporter;
    std::optional<ScopedPromptAnswerer> m_answerer;
};
// Registering at static initialisation time installs the environment before main runs the tests;
// gtest takes ownership of the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QuietEnvironment);

// Runs the thread's messages, as the host's event loop does, until done()
// holds or the time is up. Returns done().
template <class Done>
bool PumpUntil(Done done, int timeoutMs = 3000)
{
    // The time limit is checked only between batches of messages, so a handler that blocks is not
    // cut short.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    MSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        // Drains everything queued on the thread, for any window, as the host's loop would.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The dialog manager gets the first look, so Enter, Escape and Tab reach dialogs. A
            // message it takes is neither translated nor dispatched.
            if (!AfxPreTranslateDialogMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            // Stopping as soon as done holds leaves later messages queued, so the test sees the
            // state right after the message that satisfied it.
            if (done()) break;
        }
        // Drops temporary wrappers made while dispatching, as the host does between batches.
        // Sleep(1) then keeps the wait from spinning.
        AfxDeleteTempMap();
        ::Sleep(1);
    }
    return true;
}

// Sends a key press to a window through the thread's queue, so that it takes
// the road of a real key: the event loop, the dialog manager, the handlers.
void PostKey(HWND hWnd, WPARAM key)
{
    ::PostMessageW(hWnd, WM_KEYDOWN, key, 1);
    ::PostMessageW(hWnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// Makes the current resource handle hInst for one scope.
class ResourceHandleScope {
public:
    // Saves the current resource handle and restores it on destruction. DialogTest::TearDown
    // checks that the executable's handle is back.
    explicit ResourceHandleScope(HINSTANCE hInst) : m_saved(AfxGetResourceHandle()) { AfxSetResourceHandle(hInst); }
    ~ResourceHandleScope() { AfxSetResourceHandle(m_saved); }

private:
    HINSTANCE m_saved;
};

// GetModuleHandleW(nullptr) is the executable's own module, which holds the test templates,
// strings and menus.
HINSTANCE ExeModule() { return ::GetModuleHandleW(nullptr); }

// =============================================================================
// Run-time classes

class CLockBox : public CButton {
    // The smallest run-time class whose base is CButton. It gives IsKindOf a chain of links to
    // walk.
    DECLARE_DYNAMIC(CLockBox)
};
IMPLEMENT_DYNAMIC(CLockBox, CButton)

TEST(RuntimeClass, IsKindOfFollowsTheBaseClassLinks)
{
    CLockBox box;
    struct Case {
        CRuntimeClass* cls;
        bool kind;
    };
    // Every class on the chain from CLockBox up to CObject matches. Unrelated classes such as
    // CListBox and CDialog do not.
    const Case cases[] = {
        {RUNTIME_CLASS(CLockBox), true},   {RUNTIME_CLASS(CButton), true}, {RUNTIME_CLASS(CWnd), true},
        {RUNTIME_CLASS(CCmdTarget), true}, {RUNTIME_CLASS(CObject), true}, {RUNTIME_CLASS(CListBox), false},
        {RUNTIME_CLASS(CDialog), false},
    };
    for (const Case& c : cases) EXPECT_EQ(box.IsKindOf(c.cls) != FALSE, c.kind) << c.cls->m_lpszClassName;
    EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CLockBox");
    EXPECT_EQ(box.GetRuntimeClass()->GetBaseClass(), RUNTIME_CLASS(CButton));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->GetBaseClass(), nullptr);
    // A null class matches nothing instead of failing.
    EXPECT_FALSE(box.IsKindOf(nullptr));
}

// =============================================================================
// Module state and extension modules

TEST(ModuleState, StartsWithTheApplicationsModule)
{
    ASSERT_NE(AfxGetModuleState(), nullptr);
    // Before any scope changes it, the resource handle, the module state's field and the instance
    // handle all name the executable.
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, ExeModule());
    EXPECT_EQ(AfxGetResourceHandle(), ExeModule());
    EXPECT_EQ(AfxGetInstanceHandle(), ExeModule());
}

TEST(ModuleState, SetAndRestoreTheCurrentResourceHandle)
{
    // The framework DLL is already loaded by the test program, so GetModuleHandleW finds it
    // without loading it.
    HINSTANCE framework = ::GetModuleHandleW(L"KorvoFramework.dll");
    ASSERT_NE(framework, nullptr);
    {
        ResourceHandleScope scope(framework);
        EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, framework);
        EXPECT_EQ(AfxGetResourceHandle(), framework);
        // Only the resource handle moves. The instance handle still names the executable inside
        // the scope.
        EXPECT_EQ(AfxGetInstanceHandle(), ExeModule()); // the application stays the application
    }
    EXPECT_EQ(AfxGetResourceHandle(), ExeModule());
    // The state is one object: writing through the pointer is seen by the calls.
    AfxGetModuleState()->m_hCurrentResourceHandle = framework;
    // Restored by hand on the next line, because DialogTest::TearDown and later tests expect the
    // executable's handle.
    EXPECT_EQ(AfxGetResourceHandle(), framework);
    AfxGetModuleState()->m_hCurrentResourceHandle = ExeModule();
}

TEST(ModuleState, NoFrameRoutesCommands)
{
    ASSERT_NE(AfxGetThreadState(), nullptr);
    EXPECT_EQ(AfxGetThreadState()->m_pRoutingFrame, nullptr);
    EXPECT_EQ(CWnd::GetRoutingFrame_(), nullptr);
}

TEST(ModuleState, ExtensionModuleIsRecordedAndTerminated)
{
    // A new AFX_EXTENSION_MODULE starts uninitialised.
    AFX_EXTENSION_MODULE module;
    EXPECT_FALSE(module.bInitialized);
    HMODULE framework = ::GetModuleHandleW(L"KorvoFramework.dll");
    EXPECT_TRUE(AfxInitExtensionModule(module, framework));
    EXPECT_TRUE(module.bInitialized);
    EXPECT_EQ(module.hModule, framework);
    EXPECT_EQ(module.hResource, framework);
    module.hResource = ExeModule();                         // a plug-in points it at its resource module
    // A second initialisation keeps an hResource that the caller has changed instead of resetting
    // it to the module.
    EXPECT_TRUE(AfxInitExtensionModule(module, framework)); // again: kept as it is
    EXPECT_EQ(module.hResource, ExeModule());
    // Termination clears bInitialized, so the same record can be initialised again.
    AfxTermExtensionModule(module, FALSE);
    EXPECT_FALSE(module.bInitialized);
}

TEST(ModuleState, LoadLibraryOfAMissingModuleIsNull)
{
    // A path that leads nowhere and a bare name that does not exist both give null rather than an
    // exception.
    EXPECT_EQ(AfxLoadLibrary(L"chooks\\Korvo\\NoSuchModule.dll"), nullptr);
    EXPECT_EQ(AfxLoadLibrary(L"NoSuchModule.dll"), nullptr);
    HINSTANCE loaded = AfxLoadLibrary(L"KorvoFramework.dll");
    ASSERT_NE(loaded, nullptr);
    // Freeing a handle that was loaded succeeds. Freeing null reports failure.
    EXPECT_TRUE(AfxFreeLibrary(loaded));
    EXPECT_FALSE(AfxFreeLibrary(nullptr));
}

TEST(ModuleState, StringsComeFromTheCurrentResourceHandle)
{
    CString text;
    // IDS_GREETING exists only in the executable's string table, as the failure under the
    // framework's handle below shows.
    EXPECT_TRUE(AfxLoadString(IDS_GREETING, text));
    EXPECT_EQ(W(text), L"Hello from the string table");
    {
        ResourceHandleScope scope(::GetModuleHandleW(L"KorvoFramework.dll"));
        EXPECT_FALSE(AfxLoadString(IDS_GREETING, text));
        // A failed load leaves the output empty instead of keeping its earlier text.
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_TRUE(AfxLoadString(IDS_GREETING, text, ExeModule())); // an explicit module
    }
}

// =============================================================================
// Message maps, without windows: dispatch goes by the tables alone.

std::vector<std::string> g_calls;

// Never gets a window. The tests call OnCommand, OnNotify and OnWndMsg directly, so only the
// message map tables decide what runs.
class BaseTarget : public CWnd {
public:
    afx_msg void OnBaseFirst() { g_calls.push_back("base 10"); }
    afx_msg void OnBaseSecond() { g_calls.push_back("base 11"); }
    afx_msg LRESULT OnApp(WPARAM w, LPARAM l)
    {
        g_calls.push_back("base app");
        // Returns w + l, so the test can see the handler's result: 5 and 7 give 12.
        return static_cast<LRESULT>(w + l);
    }
    // Claims every tooltip request in its range and sets the result to 0. Derived tables can fall
    // back to it.
    afx_msg BOOL OnAnyTip(UINT id, NMHDR*, LRESULT* result)
    {
        g_calls.push_back("base tip " + std::to_string(id));
        *result = 0;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseTarget, CWnd)
ON_COMMAND(10, &BaseTarget::OnBaseFirst)
ON_COMMAND(11, &BaseTarget::OnBaseSecond)
ON_MESSAGE(WM_APP + 1, &BaseTarget::OnApp)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &BaseTarget::OnAnyTip)
END_MESSAGE_MAP()

class DerivedTarget : public BaseTarget {
public:
    afx_msg void OnDerivedFirst() { g_calls.push_back("derived 10"); }
    afx_msg void OnRange(UINT id) { g_calls.push_back("range " + std::to_string(id)); }
    afx_msg void OnClicked() { g_calls.push_back("clicked 60"); }
    afx_msg void OnKillFocus() { g_calls.push_back("killfocus 61"); }
    afx_msg void OnSelChange() { g_calls.push_back("selchange 62"); }
    afx_msg void OnChange() { g_calls.push_back("change 63"); }
    afx_msg void OnListClick(NMHDR* header, LRESULT* result)
    {
        // Records the id from the header and sets the result to 5, the value the notification test
        // expects for a click on 50.
        g_calls.push_back("click " + std::to_string(header->idFrom));
        *result = 5;
    }
    afx_msg BOOL OnSomeTips(UINT id, NMHDR*, LRESULT* result)
    {
        // Returning FALSE passes the request on to the next matching entry, here BaseTarget's
        // OnAnyTip.
        if (id % 2) return FALSE; // odd ids: not mine
        g_calls.push_back("derived tip " + std::to_string(id));
        *result = 1;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// The entry for command 10 repeats the base's id. Lookup searches the derived table first and
// stops at the first match.
BEGIN_MESSAGE_MAP(DerivedTarget, BaseTarget)
ON_COMMAND(10, &DerivedTarget::OnDerivedFirst)
ON_COMMAND_RANGE(20, 29, &DerivedTarget::OnRange)
ON_BN_CLICKED(60, &DerivedTarget::OnClicked)
ON_EN_KILLFOCUS(61, &DerivedTarget::OnKillFocus)
ON_LBN_SELCHANGE(62, &DerivedTarget::OnSelChange)
ON_CONTROL(EN_CHANGE, 63, &DerivedTarget::OnChange)
ON_NOTIFY(NM_CLICK, 50, &DerivedTarget::OnListClick)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &DerivedTarget::OnSomeTips)
END_MESSAGE_MAP()

const LPARAM kControl = 0x1234; // a control's window (never used as one here)

TEST(MessageMap, CommandsGoToTheMostDerivedEntry)
{
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        bool handled;
        std::vector<std::string> calls;
    };
    // MAKEWPARAM(11, 1) has high word 1, yet it reaches the same command handler. 19 and 30 lie
    // just outside the range 20..29. A notification code with id 10 does not match the plain
    // command entry.
    const Case cases[] = {
        {10, 0, true, {"derived 10"}},             // the derived entry overrides the base's
        {11, 0, true, {"base 11"}},                // not overridden: the base's
        {MAKEWPARAM(11, 1), 0, true, {"base 11"}}, // accelerator
        {20, 0, true, {"range 20"}},               // first of the range
        {25, 0, true, {"range 25"}},
        {29, 0, true, {"range 29"}}, // last of the range
        {30, 0, false, {}},          // outside every entry
        {19, 0, false, {}},
        {MAKEWPARAM(60, BN_CLICKED), kControl, true, {"clicked 60"}},
        {MAKEWPARAM(61, EN_KILLFOCUS), kControl, true, {"killfocus 61"}},
        {MAKEWPARAM(61, EN_SETFOCUS), kControl, false, {}}, // other code, same id
        {MAKEWPARAM(62, LBN_SELCHANGE), kControl, true, {"selchange 62"}},
        {MAKEWPARAM(63, EN_CHANGE), kControl, true, {"change 63"}},
        {MAKEWPARAM(10, EN_CHANGE), kControl, false, {}}, // a notification is no command
    };
    DerivedTarget target;
    for (const Case& c : cases) {
        g_calls.clear();
        // BOOL is compared against FALSE, so any nonzero value counts as handled.
        EXPECT_EQ(target.OnCommand(c.wParam, c.lParam) != FALSE, c.handled) << "wParam " << c.wParam;
        EXPECT_EQ(g_calls, c.calls) << "wParam " << c.wParam;
    }
}

// BaseTarget's table has no range, so 20 goes unhandled, and command 10 reaches the base handler
// because no derived entry is involved.
TEST(MessageMap, BaseTableAloneKnowsOnlyItsEntries)
{
    BaseTarget target;
    g_calls.clear();
    EXPECT_TRUE(target.OnCommand(10, 0));
    EXPECT_FALSE(target.OnCommand(20, 0));
    EXPECT_EQ(g_calls, std::vector<std::string>{"base 10"});
}

TEST(MessageMap, NotificationsAndExtendedNotificationRanges)
{
    struct Case {
        UINT code;
        UINT_PTR id;
        bool handled;
        LRESULT result;
        std::vector<std::string> calls;
    };
    // A result of -1 marks cases where no handler ran and the result was left alone. The A form of
    // the tooltip request matches no W entry.
    const Case cases[] = {
        {static_cast<UINT>(NM_CLICK), 50, true, 5, {"click 50"}},
        {static_cast<UINT>(NM_CLICK), 51, false, -1, {}},
        {static_cast<UINT>(NM_RCLICK), 50, false, -1, {}},
        {TTN_NEEDTEXTW, 42, true, 1, {"derived tip 42"}},
        // The derived handler declines odd ids; the base's entry takes them.
        {TTN_NEEDTEXTW, 43, true, 0, {"base tip 43"}},
        {TTN_NEEDTEXTW, 0xFFFF, true, 0, {"base tip 65535"}},
        {TTN_NEEDTEXTA, 42, false, -1, {}},
    };
    DerivedTarget target;
    for (const Case& c : cases) {
        g_calls.clear();
        NMTTDISPINFOW info{};
        info.hdr.code = c.code;
        info.hdr.idFrom = c.id;
        LRESULT result = -1;
        // The id travels as wParam and the header as lParam, as in a real WM_NOTIFY.
        EXPECT_EQ(target.OnNotify(c.id, reinterpret_cast<LPARAM>(&info), &result) != FALSE, c.handled) << c.id;
        EXPECT_EQ(result, c.result) << c.id;
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

TEST(MessageMap, WindowMessagesByNumber)
{
    DerivedTarget target;
    g_calls.clear();
    LRESULT result = 0;
    // WM_APP + 1 matches the base's ON_MESSAGE entry. WM_APP + 2 matches nothing and leaves the
    // result at 99.
    EXPECT_TRUE(target.OnWndMsg(WM_APP + 1, 5, 7, &result));
    EXPECT_EQ(result, 12);
    EXPECT_EQ(g_calls, std::vector<std::string>{"base app"});
    result = 99;
    EXPECT_FALSE(target.OnWndMsg(WM_APP + 2, 5, 7, &result));
    EXPECT_EQ(result, 99);
}

// =============================================================================
// Dialogs

class TestDialog : public CDialog {
public:
    // Uses the IDD_EDITS template. Its members are the model that DoDataExchange moves to and from
    // the controls.
    TestDialog() : CDialog(IDD_EDITS) {}

    // These starting values are what Create's exchange writes into the controls: "initial", 7,
    // 2.5, the third radio button and a ticked check box.
    CString m_text = L"initial";
    int m_number = 7;
    double m_real = 2.5;
    int m_radio = 2;
    int m_check = 1;
    CListBox m_list;

    // Counters the tests read to see which handlers ran and how often.
    int m_initCount = 0;
    int m_destroyCount = 0;
    int m_okCount = 0;
    int m_cancelCount = 0;
    int m_throwCount = 0;
    int m_selChangeCount = 0;
    // When false, OK is only counted and the dialog stays open. The modeless key test uses this.
    bool m_closeOnOk = true;
    // Runs after the base OnInitDialog has already exchanged the members into the controls. The
    // modal tests use it to queue input and arm a watchdog.
    std::function<void(TestDialog&)> m_onInit;

    BOOL OnInitDialog() override
    {
        ++m_initCount;
        CDialog::OnInitDialog();
        if (m_onInit) m_onInit(*this);
        // TRUE lets the dialog manager give focus to the first control.
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The order below matters. A failed exchange stops at the failing control, so members
        // earlier in the list are updated and later ones are not.
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_TEXT, m_text);
        DDX_Text(pDX, IDC_NUMBER, m_number);
        DDX_Text(pDX, IDC_REAL, m_real);
        DDX_Radio(pDX, IDC_RADIO_FIRST, m_radio);
        DDX_Check(pDX, IDC_CHECK, m_check);
        // Binds m_list to the list box control, making it the control's permanent wrapper.
        DDX_Control(pDX, IDC_LIST, m_list);
    }
    void OnOK() override
    {
        ++m_okCount;
        // CDialog::OnOK exchanges the controls into the members and ends the dialog. Skipping it
        // keeps both the window and the members as they are.
        if (m_closeOnOk) CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++m_cancelCount;
        CDialog::OnCancel();
    }

    // Thrown by the Throw button: the exception that each test chooses.
    std::function<void()> m_throw;
    // Counted before the throw, so a test can see that the handler ran even when it threw.
    afx_msg void OnThrow()
    {
        ++m_throwCount;
        if (m_throw) m_throw();
    }
    afx_msg void OnSelChange() { ++m_selChangeCount; }
    // Counts each WM_DESTROY. The tests expect exactly one per window.
    afx_msg void OnDestroy()
    {
        ++m_destroyCount;
        CDialog::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_THROW, &TestDialog::OnThrow)
ON_LBN_SELCHANGE(IDC_LIST, &TestDialog::OnSelChange)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    // Each test starts with no reports and no prompt records, so their sizes count only its own
    // actions.
    void SetUp() override
    {
        g_reports.clear();
        AfxClearPromptRecords();
    }
    void TearDown() override
    {
        // Fails any test that left another resource handle current. The temporary wrappers it made
        // are then dropped.
        EXPECT_EQ(AfxGetResourceHandle(), ExeModule());
        AfxDeleteTempMap();
    }
};

TEST_F(DialogTest, ModelessCreateRunsInitAndExchangesIntoTheControls)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    ASSERT_NE(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_initCount, 1);
    // The dialog object is in the permanent map under its own handle.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    EXPECT_EQ(W(dlg.GetDlgItemText(IDC_TEXT)), L"initial");
    EXPECT_EQ(W(dlg.GetDlgItemText(IDC_NUMBER)), L"7");
    EXPECT_EQ(W(dlg.GetDlgItemText(IDC_REAL)), L"2.5");
    // m_radio = 2 checks only the third button of the group.
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_FIRST), BST_UNCHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_THIRD), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), BST_CHECKED);
    // DDX_Control made m_list the permanent wrapper of its control.
    EXPECT_EQ(dlg.m_list.m_hWnd, ::GetDlgItem(dlg.m_hWnd, IDC_LIST));
    EXPECT_EQ(dlg.GetDlgItem(IDC_LIST), &dlg.m_list);
    // DestroyWindow clears both handles and runs OnDestroy once.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_list.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_destroyCount, 1);
}

TEST_F(DialogTest, TemplateMustBeInTheCurrentResourceModule)
{
    TestDialog dlg;
    {
        ResourceHandleScope scope(::GetModuleHandleW(L"KorvoFramework.dll"));
        // With the framework's handle current, the template cannot be found. Create fails without
        // a window or OnInitDialog, and DoModal returns -1.
        EXPECT_FALSE(dlg.Create(IDD_EDITS, nullptr));
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_EQ(dlg.m_initCount, 0);
        EXPECT_EQ(dlg.DoModal(), -1);
    }
    EXPECT_FALSE(dlg.Create(999, nullptr)); // no such template anywhere
    EXPECT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, RadioGroupBothDirections)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    const UINT radios[] = {IDC_RADIO_FIRST, IDC_RADIO_SECOND, IDC_RADIO_THIRD};
    // The value -1 leaves every button unchecked, and reading it back gives -1 again. Setting 99
    // first proves that the read overwrote the member.
    for (int value : {-1, 0, 1, 2}) {
        dlg.m_radio = value;
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dlg.IsDlgButtonChecked(radios[i]), i == value ? BST_CHECKED : BST_UNCHECKED) << value;
        dlg.m_radio = 99;
        ASSERT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_radio, value); // -1: none checked
    }
    // Checking the second button and reading back gives index 1.
    dlg.CheckRadioButton(IDC_RADIO_FIRST, IDC_RADIO_THIRD, IDC_RADIO_SECOND);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_radio, 1);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, CheckAndTextBothDirections)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    // Each round writes check to the box, flips the box by hand and reads it back: 0 comes back as
    // 1, and 1 as 0.
    for (int check : {0, 1, 0}) {
        dlg.m_check = check;
        dlg.UpdateData(FALSE);
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), static_cast<UINT>(check));
        dlg.CheckDlgButton(IDC_CHECK, check ? BST_UNCHECKED : BST_CHECKED);
        ASSERT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_check, check ? 0 : 1);
    }
    dlg.SetDlgItemText(IDC_TEXT, L"Vice 6.5 \u00e4\u00f6\u00fc");
    // Spaces around the integer are accepted. "1e-3" shows the real-number field takes exponents.
    dlg.SetDlgItemText(IDC_NUMBER, L"  -42 ");
    dlg.SetDlgItemText(IDC_REAL, L"1e-3");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(W(dlg.m_text), L"Vice 6.5 \u00e4\u00f6\u00fc");
    EXPECT_EQ(dlg.m_number, -42);
    EXPECT_DOUBLE_EQ(dlg.m_real, 0.001);
    dlg.m_text = L"";
    // INT_MAX is written out in full, with no grouping or rounding.
    dlg.m_number = 2147483647;
    dlg.m_real = -0.1;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(W(dlg.GetDlgItemText(IDC_TEXT)), L"");
    EXPECT_EQ(W(dlg.GetDlgItemText(IDC_NUMBER)), L"2147483647");
    EXPECT_EQ(W(dlg.GetDlgItemText(IDC_REAL)), L"-0.1");
    // A successful exchange reports nothing.
    EXPECT_TRUE(g_reports.empty());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, TextThatIsNoNumberFailsTheExchangeAndTellsTheUser)
{
    struct Case {
        UINT id;
        const wchar_t* text;
        const wchar_t* message;
    };
    // Letters, empty text, trailing junk and an integer too large for int all fail the same way,
    // and so do a second decimal point and empty text in the real field.
    const Case cases[] = {
        {IDC_NUMBER, L"abc", L"Please enter an integer."}, {IDC_NUMBER, L"", L"Please enter an integer."},
        {IDC_NUMBER, L"12x", L"Please enter an integer."}, {IDC_NUMBER, L"99999999999", L"Please enter an integer."},
        {IDC_REAL, L"1.5.2", L"Please enter a number."},   {IDC_REAL, L"", L"Please enter a number."},
    };
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    for (const Case& c : cases) {
        AfxClearPromptRecords();
        // Rewrites all controls from the members first, so only the control this case spoils is
        // bad.
        dlg.UpdateData(FALSE);
        dlg.SetDlgItemText(static_cast<int>(c.id), c.text);
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
        EXPECT_EQ(dlg.m_number, 7);
        EXPECT_DOUBLE_EQ(dlg.m_real, 2.5);
        // The user's message goes through the prompt seam as one message box, not through the
        // error reporter.
        auto records = AfxGetPromptRecords();
        ASSERT_EQ(records.size(), 1u) << c.text;
        EXPECT_EQ(records[0].request.kind, PromptKind::MessageBox);
        EXPECT_EQ(W(records[0].request.text), c.message);
    }
    dlg.DestroyWindow();
}

TEST_F(DialogTest, AFailedExchangeFocusesTheControlAndLeavesTheLaterMembers)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    dlg.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dlg.m_hWnd);
    // IDC_TEXT comes before IDC_NUMBER in DoDataExchange, so the text reaches its member before
    // the bad integer stops the exchange.
    dlg.SetDlgItemText(IDC_TEXT, L"before the failure");
    dlg.SetDlgItemText(IDC_NUMBER, L"abc");
    dlg.SetDlgItemText(IDC_REAL, L"9");
    dlg.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    // The exchange goes on up to the failing control, and no further.
    EXPECT_EQ(W(dlg.m_text), L"before the failure");
    // m_real and m_check keep their old values although their controls now say 9 and unchecked,
    // because they come after the failing control.
    EXPECT_EQ(dlg.m_number, 7);
    EXPECT_DOUBLE_EQ(dlg.m_real, 2.5);
    EXPECT_EQ(dlg.m_check, 1);
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_NUMBER);
    // The whole bad text is selected: "abc" spans 0 to 3.
    DWORD selStart = 0;
    DWORD selEnd = 0;
    ::SendMessageW(::GetDlgItem(dlg.m_hWnd, IDC_NUMBER), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                   reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 3u);
    // The user's mistake is not an error of the program's.
    EXPECT_TRUE(g_reports.empty());
    dlg.DestroyWindow();
}

// A dialog whose exchange begins with a step that each test chooses.
class ExchangeDialog : public TestDialog {
public:
    // Runs before any of TestDialog's own exchange steps, so when it fails, no member is written.
    std::function<void(CDataExchange*)> m_first;
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (m_first) m_first(pDX);
        TestDialog::DoDataExchange(pDX);
    }
};

TEST_F(DialogTest, AnExchangeTheDialogCannotDoIsReportedAndFailsIt)
{
    constexpr int kNoSuchControl = 4711;
    struct Case {
        const char* what;
        std::function<void(CDataExchange*, CWnd& other)> first;
        std::wstring report;
    };
    // Each case fails differently: a missing control for a check box, a missing control for text,
    // and binding a second object to the list that m_list already owns.
    const Case cases[] = {
        {"a check box the dialog lacks",
         [](CDataExchange* pDX, CWnd&) {
             int checked = 0;
             DDX_Check(pDX, kNoSuchControl, checked);
         },
         L"The dialog has no control with the id 4711."},
        {"a text for a control the dialog lacks",
         [](CDataExchange* pDX, CWnd&) {
             CString text;
             DDX_Text(pDX, kNoSuchControl, text);
         },
         L"The dialog has no control with the id 4711."},
        {"a control bound to another object already",
         [](CDataExchange* pDX, CWnd& other) { DDX_Control(pDX, IDC_LIST, other); },
         L"The control with the id " + std::to_wstring(IDC_LIST) + L" is already bound to another object."},
    };
    for (const Case& c : cases) {
        ExchangeDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr)) << c.what;
        CWnd other;
        // Captures c and other by reference. Both live until the end of this iteration, after dlg
        // is destroyed.
        dlg.m_first = [&](CDataExchange* pDX) { c.first(pDX, other); };
        dlg.SetDlgItemText(IDC_NUMBER, L"12");
        g_reports.clear();
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.what;
        ASSERT_EQ(g_reports.size(), 1u) << c.what;
        EXPECT_EQ(g_reports[0].text, c.report) << c.what;
        // These are program errors, so they go to the error reporter with the caption, unlike the
        // user's input mistakes.
        EXPECT_EQ(g_reports[0].caption, L"Korvo Error");
        // m_number stays 7 although the control says 12, which shows that the exchange stopped at
        // the first step.
        EXPECT_EQ(dlg.m_number, 7) << c.what;
        EXPECT_EQ(other.m_hWnd, nullptr) << c.what;
        // The way into the members is open again once the step is gone.
        dlg.m_first = nullptr;
        // With the failing step removed, the same exchange succeeds and picks up 12.
        EXPECT_TRUE(dlg.UpdateData(TRUE)) << c.what;
        EXPECT_EQ(dlg.m_number, 12) << c.what;
        dlg.DestroyWindow();
    }
}

TEST_F(DialogTest, ListBoxCalls)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    CListBox& list = dlg.m_list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    // AddString returns each item's index. "ab" lands at 2 after "b", so this list keeps insertion
    // order.
    EXPECT_EQ(list.AddString(L"a"), 0);
    EXPECT_EQ(list.AddString(L"b"), 1);
    EXPECT_EQ(list.AddString(L"ab"), 2);
    EXPECT_EQ(list.GetCount(), 3);
    // A start of -1 searches the whole list.
    EXPECT_EQ(list.FindStringExact(-1, L"ab"), 2);
    EXPECT_EQ(list.FindStringExact(-1, L"AB"), 2); // the list box ignores case
    EXPECT_EQ(list.FindStringExact(-1, L"c"), LB_ERR);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    CString text;
    // GetText returns the length of the text, 2 here, and LB_ERR for an index past the end.
    EXPECT_EQ(list.GetText(2, text), 2);
    EXPECT_EQ(W(text), L"ab");
    EXPECT_EQ(list.GetText(7, text), LB_ERR);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ControlNotificationsReachTheDialogsMap)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    // Sending WM_COMMAND straight to the dialog takes the same map entry a real list notification
    // would.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg.m_list.m_hWnd));
    EXPECT_EQ(dlg.m_selChangeCount, 1);
    ::SendMessageW(::GetDlgItem(dlg.m_hWnd, IDC_THROW), BM_CLICK, 0, 0);
    // BM_CLICK makes the button send BN_CLICKED to the dialog, which reaches OnThrow.
    EXPECT_EQ(dlg.m_throwCount, 1);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, TemporaryWrappersForWindowsNotOurs)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    // IDC_TEXT is not bound by DoDataExchange, so the wrapper is temporary and absent from the
    // permanent map.
    CWnd* edit = dlg.GetDlgItem(IDC_TEXT);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit->m_hWnd), nullptr);
    // The same temporary pointer comes back until AfxDeleteTempMap, which DialogTest::TearDown
    // calls.
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEXT), edit); // the same wrapper until the clean-up
    EXPECT_EQ(edit->GetDlgCtrlID(), IDC_TEXT);
    edit->SetWindowText(L"through the wrapper");
    EXPECT_EQ(W(edit->GetWindowText()), L"through the wrapper");
    wchar_t buffer[8];
    // With room for 8, seven characters and the terminator are copied, and the count excludes the
    // terminator. GetDlgItemText with 4 gives 3 the same way.
    EXPECT_EQ(edit->GetWindowText(buffer, 8), 7); // cut to the buffer
    EXPECT_STREQ(buffer, L"through");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_TEXT, buffer, 4), 3);
    EXPECT_STREQ(buffer, L"thr");
    // An id with no control gives null, not an empty wrapper.
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
    edit->EnableWindow(FALSE);
    EXPECT_FALSE(edit->IsWindowEnabled());
    edit->EnableWindow(TRUE);
    EXPECT_TRUE(edit->IsWindowEnabled());
    dlg.DestroyWindow();
}

// A null window or DC handed to the framework stands for none, as in the
// Windows calls beneath: no parent, no window to go behind, the screen.
TEST_F(DialogTest, NullWindowOrDcArgumentsStandForNone)
{
    CWnd popup;
    // A null parent makes a top-level window.
    ASSERT_TRUE(popup.CreateEx(0, L"STATIC", L"top level", WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
    EXPECT_EQ(::GetParent(popup.m_hWnd), nullptr);
    // The null insert-after window is accepted together with SWP_NOZORDER.
    EXPECT_TRUE(popup.SetWindowPos(nullptr, 5, 6, 50, 20, SWP_NOZORDER | SWP_NOACTIVATE));
    CRect rect;
    popup.GetWindowRect(rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.Width(), 50);
    EXPECT_EQ(rect.Height(), 20);
    CWnd control;
    // Without a parent there is no dialog to find IDC_TEXT in, so subclassing fails instead of
    // crashing.
    EXPECT_FALSE(control.SubclassDlgItem(IDC_TEXT, nullptr)); // no parent, so no such control
    popup.DestroyWindow();

    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    EXPECT_EQ(::GetParent(dlg.m_hWnd), nullptr);
    dlg.DestroyWindow();

    // A client DC for no window is a DC for the screen.
    CClientDC screen(nullptr);
    ASSERT_NE(screen.GetSafeHdc(), nullptr);
    CDC memory;
    // A compatible DC for null is compatible with the screen. A BLACKNESS fill uses no source DC,
    // so null is allowed there.
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(memory.BitBlt(0, 0, 1, 1, nullptr, 0, 0, BLACKNESS)); // a fill needs no source
}

class SelfDeletingDialog : public CDialog {
public:
    // Holds a reference to the test's counter, because the object is gone once the count matters.
    explicit SelfDeletingDialog(int& deleted) : CDialog(IDD_SMALL), m_deleted(deleted) {}
    void PostNcDestroy() override
    {
        // Counted before the delete, since no member may be touched afterwards.
        ++m_deleted;
        delete this; // the modeless pattern: the object goes with its window
    }
    int& m_deleted;
};

TEST_F(DialogTest, PostNcDestroyMayDeleteTheObject)
{
    int deleted = 0;
    auto* dlg = new SelfDeletingDialog(deleted);
    ASSERT_TRUE(dlg->Create(IDD_SMALL, nullptr));
    HWND window = dlg->m_hWnd;
    // After this call dlg points to freed memory. The test only looks at the saved handle and the
    // counter.
    EXPECT_TRUE(dlg->DestroyWindow());
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(DialogTest, DestroyingThroughATemporaryWrapper)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    CWnd* edit = dlg.GetDlgItem(IDC_TEXT);
    HWND hEdit = edit->m_hWnd;
    // Destroying through a temporary wrapper clears that wrapper's handle, and the dialog no
    // longer finds the control.
    EXPECT_TRUE(edit->DestroyWindow());
    EXPECT_FALSE(::IsWindow(hEdit));
    EXPECT_EQ(edit->m_hWnd, nullptr);
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEXT), nullptr);
    dlg.DestroyWindow();
}

// --- exceptions in handlers ------------------------------------------------------

TEST_F(DialogTest, ExceptionInAHandlerIsReportedOnceAndTheWindowGoesOn)
{
    struct Case {
        std::function<void()> raise;
        std::wstring text;
    };
    // An empty file name switches to a sentence with no name. Both memory exception types give the
    // same text. A std::exception adds what() after a colon, and a thrown int gets the bare
    // sentence.
    const Case cases[] = {
        {[] { throw CArchiveException(CArchiveException::endOfFile, CString(L"C:\\fixtures\\Vice.smk"), 17); },
         L"The file C:\\fixtures\\Vice.smk is damaged or incomplete: its data ends at byte 17."},
        {[] { throw CArchiveException(CArchiveException::endOfFile, CString(), 0); },
         L"A file is damaged or incomplete: its data ends at byte 0."},
        {[] { throw CFileException(CFileException::fileNotFound, 2, CString(L"C:\\x\\a.smk")); },
         L"Korvo could not use the file C:\\x\\a.smk: it does not exist."},
        {[] { throw CFileException(CFileException::accessDenied, 5, CString(L"D:\\ro.smk")); },
         L"Korvo could not use the file D:\\ro.smk: access to it was denied."},
        {[] { throw std::bad_alloc(); }, L"Korvo ran out of memory."},
        {[] { throw CMemoryException(); }, L"Korvo ran out of memory."},
        {[] { throw std::runtime_error("no view 7"); }, L"An unexpected error occurred: no view 7"},
        {[] { throw 42; }, L"An unexpected error occurred."},
    };
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    HWND button = ::GetDlgItem(dlg.m_hWnd, IDC_THROW);
    int clicks = 0;
    for (const Case& c : cases) {
        g_reports.clear();
        dlg.m_throw = c.raise;
        ::SendMessageW(button, BM_CLICK, 0, 0);
        // SendMessageW returns only after the click has run, so by this point the exception was
        // caught in the window procedure and reported.
        ++clicks;
        EXPECT_EQ(dlg.m_throwCount, clicks);
        // Exactly one report per throw: the handler's exception is neither lost nor reported twice
        // on the way out.
        ASSERT_EQ(g_reports.size(), 1u) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(g_reports[0].text, c.text);
        EXPECT_EQ(g_reports[0].caption, L"Korvo Error");
    }
    // The window still works.
    g_reports.clear();
    // Later messages and exchanges must work normally and report nothing after eight caught
    // exceptions.
    dlg.m_throw = nullptr;
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg.m_list.m_hWnd));
    EXPECT_EQ(dlg.m_selChangeCount, 1);
    dlg.SetDlgItemText(IDC_NUMBER, L"5");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_number, 5);
    EXPECT_TRUE(g_reports.empty());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ExceptionInInitDialogStillGivesAWindow)
{
    TestDialog dlg;
    dlg.m_onInit = [](TestDialog&) { throw std::runtime_error("init failed"); };
    // The exception in OnInitDialog is reported, yet Create still returns a window.
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].text, L"An unexpected error occurred: init failed");
    dlg.DestroyWindow();
}

TEST(ErrorReport, DefaultReporterGoesThroughThePromptSeam)
{
    // An empty reporter switches to the default. The previous reporter is restored before any
    // assertion, so a failing check cannot leave the default in place for later tests.
    AfxErrorReporter previous = AfxSetErrorReporter({});
    AfxClearPromptRecords();
    AfxReportException(std::runtime_error("x"));
    AfxSetErrorReporter(previous);
    auto records = AfxGetPromptRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].request.kind, PromptKind::MessageBox);
    EXPECT_EQ(W(records[0].request.caption), L"Korvo Error");
    EXPECT_EQ(W(records[0].request.text), L"An unexpected error occurred: x");
    // The default report is an error message box with the fixed caption.
    EXPECT_TRUE(records[0].request.buttons & MB_ICONERROR);
}

TEST(ErrorReport, AScopedReporterPutsThePreviousOneBack)
{
    std::vector<std::wstring> inner;
    {
        // Within this scope, reports go only to inner. Once the scope ends, they go back to the
        // quiet environment's reporter.
        AfxScopedErrorReporter reporter([&inner](const CString& text, const CString&) { inner.push_back(W(text)); });
        AfxReportError(L"first");
    }
    g_reports.clear();
    AfxReportError(L"second");
    EXPECT_EQ(inner, std::vector<std::wstring>{L"first"});
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].text, L"second");
}

// --- subclassed controls ------------------------------------------------------------

class PaintCountingButton : public CButton {
public:
    // Counts WM_PAINT calls that reach this object through its own message map.
    int m_paints = 0;
    bool m_throwInPaint = false;
    afx_msg void OnPaint()
    {
        ++m_paints;
        // The paint DC exists before the optional throw. The test expects the update region to be
        // validated even when the handler throws.
        CPaintDC dc(this);
        if (m_throwInPaint) throw std::runtime_error("paint");
        CButton::OnPaint(); // the button's own painting
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintCountingButton, CButton)
ON_WM_PAINT()
END_MESSAGE_MAP()

class PaintDialog : public TestDialog {
public:
    // Bound after TestDialog's own controls, so it takes the IDC_PAINT button as its window.
    PaintCountingButton m_paintButton;
    void DoDataExchange(CDataExchange* pDX) override
    {
        TestDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_PAINT, m_paintButton);
    }
};

TEST_F(DialogTest, BoundControlGetsItsPaintMessagesThroughItsOwnMap)
{
    PaintDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    HWND button = ::GetDlgItem(dlg.m_hWnd, IDC_PAINT);
    ASSERT_EQ(dlg.m_paintButton.m_hWnd, button);
    // FromHandle returns the bound object itself rather than a temporary wrapper.
    EXPECT_EQ(CWnd::FromHandle(button), &dlg.m_paintButton);
    EXPECT_TRUE(CWnd::FromHandle(button)->IsKindOf(RUNTIME_CLASS(CButton)));
    // Exchanging again binds nothing twice.
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    // Running the exchange both ways again succeeds: binding the same object to the same control a
    // second time is accepted.
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    dlg.ShowWindow(SW_SHOW);
    int before = dlg.m_paintButton.m_paints;
    ::InvalidateRect(button, nullptr, TRUE);
    ::UpdateWindow(button);
    // One invalidation and one update give exactly one paint.
    EXPECT_EQ(dlg.m_paintButton.m_paints, before + 1);
    // The button's state messages still reach the button's own procedure.
    dlg.m_paintButton.SendMessage(BM_SETSTATE, TRUE);
    // BM_SETSTATE still reaches the button's original procedure through the subclass, so the
    // pushed state is set.
    EXPECT_TRUE(dlg.m_paintButton.GetState() & BST_PUSHED);

    // A paint handler that throws is reported once, and not asked again at once.
    g_reports.clear();
    // The second UpdateWindow below finds nothing to paint, so the throw is reported once and the
    // button is not left repainting.
    dlg.m_paintButton.m_throwInPaint = true;
    ::InvalidateRect(button, nullptr, TRUE);
    ::UpdateWindow(button);
    ::UpdateWindow(button);
    EXPECT_EQ(g_reports.size(), 1u);
    RECT update;
    EXPECT_FALSE(::GetUpdateRect(button, &update, FALSE));
    dlg.DestroyWindow();
    // Destroying the dialog also releases the bound button's handle.
    EXPECT_EQ(dlg.m_paintButton.m_hWnd, nullptr);
}

// --- colours and context menus --------------------------------------------------------------

class ColourDialog : public TestDialog {
public:
    // One brush per dialog, deleted in the destructor after the test has already destroyed the
    // window.
    HBRUSH m_brush = ::CreateSolidBrush(RGB(1, 2, 3));
    ~ColourDialog() override { ::DeleteObject(m_brush); }
    std::vector<UINT> m_kinds;
    CWnd* m_menuWindow = nullptr;
    CPoint m_menuPoint;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // The base handler runs first for every control, and its brush is returned for anything
        // that is not a radio button.
        HBRUSH base = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
        m_kinds.push_back(nCtlColor);
        // The unsigned subtraction keeps only the three ids from IDC_RADIO_FIRST upward. An id
        // below it wraps to a huge value and fails the test.
        if (static_cast<UINT>(pWnd->GetDlgCtrlID() - IDC_RADIO_FIRST) <= 2u) {
            pDC->SetBkMode(TRANSPARENT);
            return m_brush;
        }
        return base;
    }
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos)
    {
        m_menuWindow = pWnd;
        // Keeps the window and point as given, so the test can check how the framework unpacked
        // them.
        m_menuPoint = pos;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourDialog, TestDialog)
ON_WM_CTLCOLOR()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

TEST_F(DialogTest, ControlColoursGoThroughTheDialogsHandler)
{
    ColourDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    HDC dc = ::GetDC(dlg.m_hWnd);
    ::SetBkMode(dc, OPAQUE);
    // Clears any colour requests that creating the dialog sent, so only the three messages below
    // are counted.
    dlg.m_kinds.clear();
    HWND radio = ::GetDlgItem(dlg.m_hWnd, IDC_RADIO_SECOND);
    LRESULT brush = dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(radio));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), dlg.m_brush);
    // For the radio button, the handler set TRANSPARENT on the DC it was handed. For the edit
    // below, the DC is left OPAQUE.
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    ::SetBkMode(dc, OPAQUE);
    HWND edit = ::GetDlgItem(dlg.m_hWnd, IDC_TEXT);
    brush = dlg.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
    EXPECT_NE(reinterpret_cast<HBRUSH>(brush), dlg.m_brush);
    EXPECT_EQ(::GetBkMode(dc), OPAQUE);
    dlg.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
    // Each WM_CTLCOLOR* message reaches the one handler with its matching CTLCOLOR_* kind, in the
    // order sent.
    EXPECT_EQ(dlg.m_kinds, (std::vector<UINT>{CTLCOLOR_STATIC, CTLCOLOR_EDIT, CTLCOLOR_BTN}));
    ::ReleaseDC(dlg.m_hWnd, dc);
    EXPECT_TRUE(g_reports.empty());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ContextMenuMessageNamesTheWindowAndThePoint)
{
    ColourDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    // -5 in the high word must come out as the signed y -5. The handle maps to the bound m_list
    // object.
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.m_list.m_hWnd), MAKELPARAM(120, -5));
    EXPECT_EQ(dlg.m_menuWindow, &dlg.m_list);
    EXPECT_EQ(dlg.m_menuPoint.x, 120);
    EXPECT_EQ(dlg.m_menuPoint.y, -5); // keyboard-invoked menus may send negative or -1 coordinates
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ControlLetGoOfWithoutItsProcedureStillWorks)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    // Detach removes the object from the permanent map and returns the handle. The window keeps
    // working as a list box.
    HWND list = dlg.m_list.Detach(); // lets go, but the window keeps our procedure
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(list), nullptr);
    EXPECT_EQ(::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"still a list box")), 0);
    CListBox again;
    // Another object can subclass the same control again and sees what was added while it was
    // unbound.
    ASSERT_TRUE(again.SubclassDlgItem(IDC_LIST, &dlg));
    EXPECT_EQ(again.m_hWnd, list);
    EXPECT_EQ(again.AddString(L"second"), 1);
    CString text;
    again.GetText(0, text);
    EXPECT_EQ(W(text), L"still a list box");
    again.UnsubclassWindow();
    // After UnsubclassWindow, the window still answers as a list box, with both items.
    EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    dlg.DestroyWindow();
}

// --- tool tips ------------------------------------------------------------------------------

class TipDialog : public TestDialog {
public:
    std::vector<UINT> m_asked;
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result)
    {
        // The header is the start of an NMTTDISPINFOW, as for any TTN_NEEDTEXTW request.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // The control's id, whether or not the request names the control by window.
        UINT control = (info->uFlags & TTF_IDISHWND)
            ? static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)))
            : static_cast<UINT>(header->idFrom);
        EXPECT_EQ(id, control);
        m_asked.push_back(id);
        // szText holds 80 characters, so the copy is capped at 80.
        lstrcpynW(info->szText, L"tip", 80);
        *result = 0;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TipDialog, TestDialog)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &TipDialog::OnToolTipText)
END_MESSAGE_MAP()

TEST_F(DialogTest, ToolTipsAskTheDialogForTheControlsText)
{
    TipDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // Tool tips need a visible dialog and the real cursor over the control, because the tip checks
    // where the mouse is.
    ASSERT_TRUE(dlg.EnableToolTips(TRUE));
    HWND button = ::GetDlgItem(dlg.m_hWnd, IDC_PAINT);
    RECT rect;
    ::GetWindowRect(button, &rect);
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ::SetCursorPos(centre.x, centre.y);
    POINT client = centre;
    ::ScreenToClient(button, &client);
    // The tool tip watches the control's mouse messages and asks when the
    // mouse rests on it.
    ::SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    // The longer limit leaves room for the tip's wait before it asks for text.
    EXPECT_TRUE(PumpUntil([&] { return !dlg.m_asked.empty(); }, 4000));
    ASSERT_FALSE(dlg.m_asked.empty());
    EXPECT_EQ(dlg.m_asked[0], static_cast<UINT>(IDC_PAINT));
    dlg.DestroyWindow();
}

// --- the dialog manager: modal runs and keys ---------------------------------------------

// Ends a modal run that the test could not end, so that a failure cannot hang.
void ArmWatchdog(CDialog& dlg)
{
    ::SetTimer(dlg.m_hWnd, 0xDEAD, 5000, [](HWND hWnd, UINT, UINT_PTR, DWORD) {
        ::KillTimer(hWnd, 0xDEAD);
        // Ends a hung modal run with -2, a value no test expects, so the hang shows up as a failed
        // comparison. The dialog is found through the permanent map; if no object is found,
        // nothing is done.
        if (auto* pDlg = static_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd))) pDlg->EndDialog(-2);
    });
}

TEST_F(DialogTest, ModalEndedByTheOkButtonSavesTheControls)
{
    TestDialog dlg;
    // Runs inside DoModal. Posted messages are handled by the modal loop only after OnInitDialog
    // returns.
    dlg.m_onInit = [](TestDialog& d) {
        ArmWatchdog(d);
        d.SetDlgItemText(IDC_TEXT, L"typed");
        ::PostMessageW(::GetDlgItem(d.m_hWnd, IDOK), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_okCount, 1);
    // OK exchanged the typed text into m_text before the window went away.
    EXPECT_EQ(W(dlg.m_text), L"typed");
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_destroyCount, 1);
}

TEST_F(DialogTest, ModalEndedByEscapeKeepsTheMembers)
{
    TestDialog dlg;
    dlg.m_onInit = [](TestDialog& d) {
        ArmWatchdog(d);
        d.SetDlgItemText(IDC_TEXT, L"typed");
        PostKey(::GetDlgItem(d.m_hWnd, IDC_TEXT), VK_ESCAPE);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_cancelCount, 1);
    // Cancel ends the run without an exchange, so m_text keeps "initial".
    EXPECT_EQ(W(dlg.m_text), L"initial");
}

TEST_F(DialogTest, ModalEndedByEnterInAnEdit)
{
    TestDialog dlg;
    dlg.m_onInit = [](TestDialog& d) {
        ArmWatchdog(d);
        // Enter in an edit goes through the dialog manager to the default button and so to OnOK.
        PostKey(::GetDlgItem(d.m_hWnd, IDC_NUMBER), VK_RETURN);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_okCount, 1);
}

TEST_F(DialogTest, ModalDisablesItsOwnerWhileItRuns)
{
    TestDialog owner;
    ASSERT_TRUE(owner.Create(IDD_SMALL, nullptr));
    owner.ShowWindow(SW_SHOW);
    TestDialog dlg;
    // Setting the parent directly makes it the modal dialog's owner.
    dlg.m_pParentWnd = &owner;
    BOOL ownerEnabledInside = TRUE;
    HWND ownerSeen = nullptr;
    dlg.m_onInit = [&](TestDialog& d) {
        ArmWatchdog(d);
        ownerEnabledInside = owner.IsWindowEnabled();
        ownerSeen = ::GetWindow(d.m_hWnd, GW_OWNER);
        // A posted IDCANCEL ends the run from inside the modal loop.
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The owner was disabled while the dialog ran and is enabled again afterwards.
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(ownerSeen, owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST_F(DialogTest, ModalWithoutParentIsOwnedByTheActiveWindow)
{
    TestDialog host;
    ASSERT_TRUE(host.Create(IDD_SMALL, nullptr));
    host.ShowWindow(SW_SHOW);
    ::SetActiveWindow(host.m_hWnd);
    TestDialog dlg; // no parent, as the settings dialog is opened
    HWND ownerSeen = nullptr;
    BOOL hostEnabledInside = TRUE;
    // With no parent, the active host window becomes the owner and is disabled during the run.
    // Afterwards it is enabled and active again.
    dlg.m_onInit = [&](TestDialog& d) {
        ArmWatchdog(d);
        ownerSeen = ::GetWindow(d.m_hWnd, GW_OWNER);
        hostEnabledInside = host.IsWindowEnabled();
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ownerSeen, host.m_hWnd);
    EXPECT_FALSE(hostEnabledInside);
    EXPECT_TRUE(host.IsWindowEnabled());
    EXPECT_EQ(::GetActiveWindow(), host.m_hWnd);
    host.DestroyWindow();
}

TEST_F(DialogTest, QuitMessageEndsTheModalRunAndIsLeftForTheOuterLoop)
{
    TestDialog dlg;
    dlg.m_onInit = [](TestDialog& d) {
        ArmWatchdog(d);
        ::PostQuitMessage(7);
    };
    // The quit message ends DoModal with -1 and destroys the window. The quit message, with code
    // 7, is still in the queue for the outer loop.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(DialogTest, DialogObjectGoingAwayTakesItsWindowAlong)
{
    HWND window = nullptr, list = nullptr;
    int destroyCalls = 0;
    {
        // The window is destroyed by the dialog object's destructor, not by DestroyWindow.
        TestDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
        window = dlg.m_hWnd;
        list = dlg.m_list.m_hWnd;
        dlg.m_onInit = nullptr;
        destroyCalls = dlg.m_destroyCount;
    }
    EXPECT_EQ(destroyCalls, 0);
    // Both the dialog and its bound list are gone and out of the permanent map, with no report
    // raised.
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(::IsWindow(list));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(list), nullptr);
    MSG msg{};
    msg.hwnd = window;
    msg.message = WM_KEYDOWN;
    // A message for a handle whose window is gone is not taken by the dialog manager.
    EXPECT_FALSE(AfxPreTranslateDialogMessage(&msg));
    EXPECT_TRUE(g_reports.empty());
}

// The plug-ins' OK rule: only the OK button closes; Enter elsewhere moves on.
class FocusRuleDialog : public TestDialog {
public:
    std::vector<int> m_focusSeen;
    // OK closes only when the OK button has focus. Otherwise WM_NEXTDLGCTL with 0, 0 moves focus
    // to the next control in tab order.
    void OnOK() override
    {
        ++m_okCount;
        CWnd* focus = GetFocus();
        if (!focus || focus->GetDlgCtrlID() != IDOK) {
            SendMessage(WM_NEXTDLGCTL, 0, 0);
            return;
        }
        CDialog::OnOK();
    }
    // Posted between the keys, it records the focused control's id at that point in the queue, or
    // 0 if none has focus.
    afx_msg LRESULT OnNoteFocus(WPARAM, LPARAM)
    {
        CWnd* focus = GetFocus();
        m_focusSeen.push_back(focus ? focus->GetDlgCtrlID() : 0);
        return 0;
    }
    afx_msg LRESULT OnGoToOk(WPARAM, LPARAM)
    {
        // Moves focus to OK first, so the Enter posted next reaches OnOK with OK focused and
        // closes the dialog.
        GotoDlgCtrl(GetDlgItem(IDOK));
        PostKey(::GetDlgItem(m_hWnd, IDOK), VK_RETURN);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FocusRuleDialog, TestDialog)
ON_MESSAGE(WM_APP + 10, &FocusRuleDialog::OnNoteFocus)
ON_MESSAGE(WM_APP + 11, &FocusRuleDialog::OnGoToOk)
END_MESSAGE_MAP()

TEST_F(DialogTest, EnterInAnEditMovesTheFocusAndOnlyTheOkButtonCloses)
{
    FocusRuleDialog dlg;
    // Trace: focus on IDC_TEXT is recorded; Enter calls OnOK (1) and moves to IDC_NUMBER, which is
    // recorded; Enter calls OnOK (2) and moves to IDC_REAL, which is recorded; then OnGoToOk's
    // Enter calls OnOK (3) on OK and closes the dialog.
    dlg.m_onInit = [](TestDialog& d) {
        ArmWatchdog(d);
        HWND edit = ::GetDlgItem(d.m_hWnd, IDC_TEXT);
        static_cast<CDialog&>(d).GotoDlgCtrl(CWnd::FromHandle(edit));
        d.PostMessage(WM_APP + 10); // focus at the start
        PostKey(edit, VK_RETURN);   // Enter in the first edit
        d.PostMessage(WM_APP + 10); // focus after it
        PostKey(::GetDlgItem(d.m_hWnd, IDC_NUMBER), VK_RETURN);
        d.PostMessage(WM_APP + 10);
        d.PostMessage(WM_APP + 11); // Enter on the OK button
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_focusSeen, (std::vector<int>{IDC_TEXT, IDC_NUMBER, IDC_REAL}));
    // Three OnOK calls: two moved the focus on, and the third closed the dialog.
    EXPECT_EQ(dlg.m_okCount, 3);
}

TEST_F(DialogTest, ModelessDialogGetsItsKeysFromTheHostsLoop)
{
    TestDialog dlg;
    // Keeps the dialog open on Enter, so the same window can then be sent Escape.
    dlg.m_closeOnOk = false;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    dlg.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dlg.m_hWnd);
    HWND edit = ::GetDlgItem(dlg.m_hWnd, IDC_TEXT);
    dlg.GotoDlgCtrl(CWnd::FromHandle(edit));
    // No modal loop runs here. The keys reach the dialog only because PumpUntil hands each message
    // to AfxPreTranslateDialogMessage.
    PostKey(edit, VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_okCount == 1; }));
    PostKey(edit, VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_cancelCount == 1; }));
    // A modeless dialog's EndDialog only hides it.
    EXPECT_NE(dlg.m_hWnd, nullptr);
    // Escape went through OnCancel and EndDialog, which leaves the window existing but hidden.
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Messages of other windows are not the dialog's.
    MSG other{};
    // A key for the desktop window is not claimed by the dialog manager.
    other.hwnd = ::GetDesktopWindow();
    other.message = WM_KEYDOWN;
    other.wParam = VK_RETURN;
    EXPECT_FALSE(AfxPreTranslateDialogMessage(&other));
    dlg.DestroyWindow();
    MSG mine{};
    mine.hwnd = edit;
    mine.message = WM_KEYDOWN;
    mine.wParam = VK_RETURN;
    // Once the dialog is destroyed, its old edit handle is not claimed either.
    EXPECT_FALSE(AfxPreTranslateDialogMessage(&mine)); // gone with its window
}

TEST_F(DialogTest, NextDlgCtrlWalksTheTabOrder)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EDITS, nullptr));
    dlg.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dlg.m_hWnd);
    // Focus moves in tab order: from IDC_NUMBER, next is IDC_REAL, and previous goes back to
    // IDC_NUMBER.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NUMBER));
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_NUMBER);
    dlg.NextDlgCtrl();
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_REAL);
    dlg.PrevDlgCtrl();
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_NUMBER);
    dlg.DestroyWindow();
}

// --- menus ----------------------------------------------------------------------------------

TEST_F(DialogTest, MenusComeFromTheCurrentResourceHandle)
{
    CMenu menu;
    // The menu comes from the executable's resources. Its first popup has two items, and the
    // second is ID_SECOND_COMMAND.
    ASSERT_TRUE(menu.LoadMenu(IDM_CONTEXT));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 2);
    EXPECT_EQ(popup->GetMenuItemID(1), static_cast<UINT>(ID_SECOND_COMMAND));
    // An index beyond the popups gives null.
    EXPECT_EQ(menu.GetSubMenu(5), nullptr);
    EXPECT_TRUE(menu.DestroyMenu());
    // DestroyMenu also clears the object's handle.
    EXPECT_EQ(menu.m_hMenu, nullptr);
    // The scope ends with the test body, before DialogTest::TearDown checks the handle.
    ResourceHandleScope scope(::GetModuleHandleW(L"KorvoFramework.dll"));
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(IDM_CONTEXT));
}

// --- the prompt seam --------------------------------------------------------------------------

TEST(PromptSeam, AnswererAnswersAndEveryAnswerIsRecorded)
{
    // Held in a unique_ptr so it can be removed partway through, putting the quiet environment's
    // answerer back.
    auto answerer = std::make_unique<ScopedPromptAnswerer>([](const PromptRequest& r) -> std::optional<PromptAnswer> {
        // A nullopt answer declines the request. With no real dialog for custom prompts, AfxPrompt
        // returns it unanswered.
        if (r.kind == PromptKind::Custom && W(r.tag) == L"not mine") return std::nullopt;
        PromptAnswer a;
        a.button = r.kind == PromptKind::MessageBox ? IDYES : IDOK;
        a.accepted = true;
        a.text = r.kind == PromptKind::ChooseFolder ? CString(L"C:\\chosen") : CString();
        return a;
    });
    AfxClearPromptRecords();
    EXPECT_EQ(AfxMessageBox(L"Save?", MB_YESNOCANCEL), IDYES);
    PromptRequest folder;
    folder.kind = PromptKind::ChooseFolder;
    folder.caption = L"Pick";
    folder.initialFolder = L"C:\\start";
    PromptAnswer answer = AfxPrompt(folder);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(W(answer.text), L"C:\\chosen");
    PromptRequest custom;
    custom.kind = PromptKind::Custom;
    custom.tag = L"not mine";
    PromptAnswer unanswered = AfxPrompt(custom); // no real dialog for custom prompts
    EXPECT_FALSE(unanswered.answered);
    EXPECT_FALSE(unanswered.accepted);
    auto records = AfxGetPromptRecords();
    // Two records: the message box and the folder request. The declined custom prompt leaves none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(W(records[0].request.text), L"Save?");
    EXPECT_EQ(records[0].request.buttons, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(records[0].answer.button, IDYES);
    EXPECT_EQ(W(records[1].request.initialFolder), L"C:\\start");
    answerer.reset();
    AfxClearPromptRecords();
    EXPECT_TRUE(AfxGetPromptRecords().empty());
}

TEST(PromptSeam, AScopedAnswererPutsThePreviousOneBack)
{
    // Returns an answerer that presses the given button for every request.
    auto pressing = [](int button) {
        return [button](const PromptRequest&) -> std::optional<PromptAnswer> {
            PromptAnswer a;
            a.button = button;
            return a;
        };
    };
    ScopedPromptAnswerer outer(pressing(IDYES));
    {
        ScopedPromptAnswerer inner(pressing(IDNO));
        // The innermost answerer wins. When it goes out of scope, the outer one answers again.
        EXPECT_EQ(AfxMessageBox(L"Save?", MB_YESNO), IDNO);
    }
    EXPECT_EQ(AfxMessageBox(L"Save?", MB_YESNO), IDYES);
}

// Nothing thrown may reach the framework's DLL, and no real dialog may wait
// for a person in an unattended run.
TEST(PromptSeam, AnAnswererThatThrowsCancelsThePrompt)
{
    ScopedPromptAnswerer answerer(
        [](const PromptRequest&) -> std::optional<PromptAnswer> { throw std::runtime_error("no answer"); });
    AfxClearPromptRecords();
    PromptRequest request;
    request.kind = PromptKind::SaveFile;
    request.text = L"Save the fixture";
    // The answerer's exception does not escape AfxPrompt. The request counts as answered with
    // Cancel, and it is still recorded.
    PromptAnswer answer = AfxPrompt(request);
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(answer.accepted);
    EXPECT_EQ(answer.button, IDCANCEL);
    auto records = AfxGetPromptRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(W(records[0].request.text), L"Save the fixture");
    AfxClearPromptRecords();
}

} // namespace

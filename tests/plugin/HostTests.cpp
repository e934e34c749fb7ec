// The simulated host's side that the plug-ins use: MCReal and its data
// exchange, the dialog bases, message boxes and dialog suspension.
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "framework/PromptSeam.h"
#include "hostapi/HostDialogs.h"
#include "hostapi/HostUi.h"
#include "simhost/HostControl.h"

namespace {

// Converts a CString to std::wstring so gtest can compare and print it; the text is copied up to
// its first null character.
std::wstring W(const CString& s) { return std::wstring(s.GetString()); }

// =============================================================================
// MCReal

TEST(MCReal, HasNoLimitsByDefault)
{
    // A default MCReal holds 0 with the whole double range as its limits, so no entry it receives
    // would ever be clamped.
    MCReal plain;
    EXPECT_EQ(static_cast<double>(plain), 0.0);
    EXPECT_EQ(plain.GetLower(), -DBL_MAX);
    EXPECT_EQ(plain.GetUpper(), DBL_MAX);
    plain = 2.5;
    EXPECT_EQ(plain.GetValue(), 2.5);
}

TEST(MCReal, FormatsWithItsPrecision)
{
    struct Case {
        double value;
        short precision;
        const wchar_t* shown;
    };
    // Each value is formatted with the precision set in the loop, not the 3 given to the
    // constructor. An exact half such as -12.25 shows as -12.2 at one place, and -0.0001 rounded
    // to three places shows as 0.000 with no minus sign.
    const Case cases[] = {
        {0.0, 3, L"0.000"},     {1.5, 3, L"1.500"},        {-12.25, 1, L"-12.2"},      {2.0, 0, L"2"},
        {-0.0001, 3, L"0.000"}, {1000.0, 4, L"1000.0000"}, {1.0 / 3.0, 5, L"0.33333"},
    };
    for (const Case& c : cases) {
        MCReal real(c.value, -DBL_MAX, DBL_MAX, 3);
        real.SetPrecision(c.precision);
        EXPECT_EQ(W(real.Format()), c.shown) << c.value << " with " << c.precision;
    }
}

TEST(MCReal, ParsesNumbersOnly)
{
    struct Case {
        const wchar_t* typed;
        bool ok;
        double value;
    };
    // Parse succeeds only for a whole number, with blanks around it allowed. Trailing letters,
    // nan, inf, 1e999 (which overflows a double), and empty or blank text are all refused.
    const Case cases[] = {
        {L"12.5", true, 12.5}, {L"  -3 ", true, -3.0}, {L"1e2", true, 100.0}, {L"", false, 0},    {L"  ", false, 0},
        {L"abc", false, 0},    {L"1.5x", false, 0},    {L"nan", false, 0},    {L"inf", false, 0}, {L"1e999", false, 0},
    };
    for (const Case& c : cases) {
        // -7 is a marker: a refused text must leave the caller's variable untouched, and an
        // accepted one must overwrite it.
        double value = -7.0;
        // The failure message gives the typed text's length to tell the cases apart.
        EXPECT_EQ(MCReal::Parse(CString(c.typed), value), c.ok) << "\"" << std::wstring(c.typed).size() << "\"";
        EXPECT_EQ(value, c.ok ? c.value : -7.0);
    }
}

// A parent window with one edit (id 100), enough for a data exchange.
class EditWindow {
public:
    EditWindow()
    {
        // The system's STATIC and EDIT classes are used, so no window class or procedure of its
        // own is needed. The edit's control id 100 goes through the menu argument, which is how a
        // Windows child window gets its id.
        m_parent =
            ::CreateWindowExW(0, L"STATIC", L"exchange", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, nullptr, nullptr);
        m_edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 100, 20, m_parent, reinterpret_cast<HMENU>(100),
                                   nullptr, nullptr);
    }
    // Destroying the parent destroys the child edit with it.
    ~EditWindow() { ::DestroyWindow(m_parent); }
    std::wstring Text() const
    {
        // Text longer than 127 characters would be cut off; the tests type far less.
        wchar_t buffer[128] = {};
        ::GetWindowTextW(m_edit, buffer, 128);
        return buffer;
    }
    void Type(const wchar_t* text) { ::SetWindowTextW(m_edit, text); }
    void Exchange(MCReal& value, BOOL save)
    {
        // With save FALSE the value is written into the edit; with TRUE the edit's text is read
        // back into the value.
        CDataExchange dx(CWnd::FromHandle(m_parent), save);
        DDX_ProcessEditReal(&dx, 100, value);
    }

private:
    HWND m_parent;
    HWND m_edit;
};

TEST(DDX_ProcessEditReal, LoadShowsTheValueWithItsPrecision)
{
    EditWindow window;
    // 12.3456 at precision 3 rounds to 12.346.
    MCReal real(12.3456, -1000, 1000, 3);
    window.Exchange(real, FALSE);
    EXPECT_EQ(window.Text(), L"12.346");
}

TEST(DDX_ProcessEditReal, SaveKeepsEntriesWithinTheLimitsAndKeepsThePreviousValue)
{
    // A text that parses and lies within the limits stays as typed, blanks included. 2000 and -1e9
    // are clamped to 1000 and -1000, and the edit is rewritten at precision 3. A refused text
    // restores 5 and shows it as 5.000.
    struct Case {
        const wchar_t* typed;
        double value;         // after the exchange
        const wchar_t* shown; // the edit's text after the exchange
    };
    // Starting from 5 within -1000..1000.
    const Case cases[] = {
        {L"12.5", 12.5, L"12.5"},
        {L" -3 ", -3.0, L" -3 "},
        {L"2000", 1000.0, L"1000.000"},
        {L"-1e9", -1000.0, L"-1000.000"},
        {L"oops", 5.0, L"5.000"},
        {L"", 5.0, L"5.000"},
        {L"5", 5.0, L"5"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh window and a fresh value of 5, so no case sees the text or
        // previous value left by another.
        EditWindow window;
        MCReal real(5.0, -1000, 1000, 3);
        window.Type(c.typed);
        window.Exchange(real, TRUE);
        EXPECT_EQ(real.GetValue(), c.value) << "typed " << std::wstring(c.typed).size() << " characters";
        EXPECT_EQ(window.Text(), c.shown);
        // After one save, whether accepted, clamped or refused, the previous value is the 5 held
        // before it.
        EXPECT_EQ(real.GetPrevVal(), 5.0);
    }
}

TEST(DDX_ProcessEditReal, PrevValIsTheValueBeforeTheLastSave)
{
    EditWindow window;
    MCReal real(1.0, -10, 10, 3);
    // Before any save, the previous value is the one given at construction.
    EXPECT_EQ(real.GetPrevVal(), 1.0);
    window.Type(L"2");
    window.Exchange(real, TRUE);
    EXPECT_EQ(real.GetPrevVal(), 1.0);
    EXPECT_EQ(real.GetValue(), 2.0);
    // A save without a change: previous and current agree, as the kill-focus
    // handlers expect.
    window.Exchange(real, TRUE);
    EXPECT_EQ(real.GetPrevVal(), 2.0);
    EXPECT_EQ(real.GetValue(), 2.0);
    // Set by code and shown: the next save compares with what was shown.
    real = 4.0;
    window.Exchange(real, FALSE);
    window.Type(L"6");
    window.Exchange(real, TRUE);
    // The result is 4, not the 2 from the last save: the assignment and load in between moved the
    // previous value on.
    EXPECT_EQ(real.GetPrevVal(), 4.0);
    EXPECT_EQ(real.GetValue(), 6.0);
}

// =============================================================================
// Dialog bases

TEST(HostDialogs, ClassTreeAndArguments)
{
    // The object must report help id -1, no resizing, placement 1 and top-most, matching the third
    // to sixth constructor arguments.
    MCDialog dialog(29000, nullptr, -1, false, 1, true);
    const CRuntimeClass* bases[] = {RUNTIME_CLASS(MCDialog), RUNTIME_CLASS(UIDialog), RUNTIME_CLASS(CBCGPDialog),
                                    RUNTIME_CLASS(CDialog), RUNTIME_CLASS(CWnd)};
    // The dialog must derive from every class in the chain, checked through MFC's runtime class
    // information; a failure prints the missing class's name.
    for (const CRuntimeClass* base : bases) EXPECT_TRUE(dialog.IsKindOf(base)) << base->m_lpszClassName;
    EXPECT_EQ(dialog.GetHelpId(), -1);
    EXPECT_FALSE(dialog.IsResizable());
    EXPECT_EQ(dialog.GetPlacement(), 1);
    EXPECT_TRUE(dialog.IsTopMost());
    // Create with a template id the program lacks must return false.
    EXPECT_FALSE(dialog.Create(31999)) << "no such template in this program";
}

// =============================================================================
// Message boxes

struct Answered {
    std::vector<PromptRequest> requests;
    int button = IDOK;
};

class AnsweredPrompts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records from earlier tests are cleared, so the record count checked later covers only
        // this test's prompts.
        AfxClearPromptRecords();
        // Each prompt is kept in m_seen and answered with m_button as it stands at that moment, so
        // a test can change the answer between prompts.
        m_answerer.emplace([this](const PromptRequest& request) -> std::optional<PromptAnswer> {
            m_seen.push_back(request);
            PromptAnswer answer;
            answer.button = m_button;
            return answer;
        });
    }
    // Resetting ends the answerer here, before the fixture's vectors that its lambda writes to are
    // destroyed.
    void TearDown() override { m_answerer.reset(); }

    std::optional<ScopedPromptAnswerer> m_answerer;
    std::vector<PromptRequest> m_seen;
    int m_button = IDOK;
};

TEST_F(AnsweredPrompts, MessageBoxAsksThroughThePromptSeam)
{
    // With OK answered, message_box returns IDOK and passes its text, its caption and an OK-only
    // button set through the seam.
    EXPECT_EQ(message_box(L"Open file error!", L"Korvo Error", nullptr), IDOK);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0].kind, PromptKind::MessageBox);
    EXPECT_EQ(W(m_seen[0].text), L"Open file error!");
    EXPECT_EQ(W(m_seen[0].caption), L"Korvo Error");
    // Masking compares only the bits that choose the button set.
    EXPECT_EQ(m_seen[0].buttons & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    ASSERT_EQ(AfxGetPromptRecords().size(), 1u) << "answered prompts are recorded";
}

TEST_F(AnsweredPrompts, YesNoCancelAnswers)
{
    struct Case {
        int button;
        short answer;
    };
    // Yes gives 1, No gives 0 and Cancel gives -1; any other button, here OK, also gives -1.
    const Case cases[] = {{IDYES, 1}, {IDNO, 0}, {IDCANCEL, -1}, {IDOK, -1}};
    for (const Case& c : cases) {
        m_button = c.button;
        // The 2 asks for the second button as the default, checked below as MB_DEFBUTTON2.
        EXPECT_EQ(message_box_yes_no_cancel(L"Save changes to vice?", L"Korvo", 2, nullptr), c.answer) << c.button;
    }
    ASSERT_EQ(m_seen.size(), std::size(cases));
    EXPECT_EQ(m_seen[0].buttons & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(m_seen[0].buttons & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
}

// =============================================================================
// Suspending a dialog

TEST(Suspend, DisablesHidesAndResumes)
{
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"suspended", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    CWnd* window = CWnd::FromHandle(hWnd);
    // The count is compared with its value here, since earlier calls may already have raised it.
    int before = HostSuspendCount();

    // Mode 0 only disables the window.
    EXPECT_TRUE(AfxSuspendThisWindow(window, 0, 6, nullptr));
    EXPECT_FALSE(::IsWindowEnabled(hWnd));
    EXPECT_TRUE(::IsWindowVisible(hWnd)) << "0: disabled only";
    EXPECT_TRUE(AfxResumeThisWindow(window, 9));
    EXPECT_TRUE(::IsWindowEnabled(hWnd));

    // Mode 1 also hides it, and resuming both shows and enables it again.
    EXPECT_TRUE(AfxSuspendThisWindow(window, 1, 6, nullptr));
    EXPECT_FALSE(::IsWindowEnabled(hWnd));
    EXPECT_FALSE(::IsWindowVisible(hWnd)) << "1: hidden as well";
    EXPECT_TRUE(AfxResumeThisWindow(window, 9));
    EXPECT_TRUE(::IsWindowEnabled(hWnd));
    EXPECT_TRUE(::IsWindowVisible(hWnd));

    // A null window is refused but still counted.
    EXPECT_FALSE(AfxSuspendThisWindow(nullptr, 1, 6, nullptr));
    // Three suspends and two resumes make five.
    EXPECT_EQ(HostSuspendCount(), before + 5) << "every call is counted";
    ::DestroyWindow(hWnd);
}

TEST(MainFrame, IsTheWindowTheHostWasGiven)
{
    // With no main window handed to the host, get_MainFrame returns null.
    EXPECT_EQ(get_MainFrame(), nullptr);
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    HostSetMainWindow(hWnd);
    ASSERT_NE(get_MainFrame(), nullptr);
    EXPECT_EQ(get_MainFrame()->GetSafeHwnd(), hWnd);
    // Handing back null restores the state that the first check expects, for later tests.
    HostSetMainWindow(nullptr);
    ::DestroyWindow(hWnd);
}

} // namespace

// The settings dialog under Wine: run modally from this program's own copy of
// its template, with Common Documents pointed at a fresh folder of each test
// and the folder picker answered through the prompt seam.
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/PromptSeam.h"
#include "library/LibrarySettings.h"
#include "rigwright/SettingsDialog.h"
#include "rigwright/res/SettingsIds.h"
#include "simhost/exe/CommonDocuments.h"
#include "tests/support/TestPrinting.h"

namespace {

namespace fs = std::filesystem;

// These are the expected captions of the setup and parts folder pickers, compared with the
// recorded prompt requests.
constexpr const wchar_t* kSetupTitle = L"Ordner für die Spannmittelkonfigurationen wählen";
constexpr const wchar_t* kPartsTitle = L"Ordner für die Geometriedaten der Spannmittel wählen";
// kNextStep is a private message in the WM_APP range that advances the script, and kWatchdog is
// the id of the timer that ends a run that hangs.
constexpr UINT kNextStep = WM_APP + 40;
constexpr UINT_PTR kWatchdog = 0xDEAD;

// Posting, rather than sending, makes the keys pass through the modal loop's dialog-key handling
// as real keystrokes would. The key-up lParam carries a repeat count of 1 with the previous-state
// and transition bits set.
void PostKey(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// The dialog with a script: each step runs from a message of its own, after
// what the step before posted (keys) has been handled. A watchdog ends a run
// that the script could not end.
class DrivenSettingsDialog : public CFGDialog {
public:
    using Step = std::function<void(DrivenSettingsDialog&)>;
    // m_steps is filled before DoModal, and each entry runs once, in order.
    std::vector<Step> m_steps;

    // The watchdog ends the dialog with -2 after 5 seconds, a result different from IDOK and
    // IDCANCEL, so a stuck script fails instead of blocking. The first step is posted only after
    // the base class has set up the dialog.
    BOOL OnInitDialog() override
    {
        BOOL result = CFGDialog::OnInitDialog();
        ::SetTimer(m_hWnd, kWatchdog, 5000, [](HWND window, UINT, UINT_PTR, DWORD) {
            ::KillTimer(window, kWatchdog);
            // FromHandlePermanent finds the CDialog only while MFC still maps the window, so a
            // dialog that is already gone is left alone.
            if (auto* dialog = static_cast<CDialog*>(CWnd::FromHandlePermanent(window))) dialog->EndDialog(-2);
        });
        PostMessage(kNextStep);
        return result;
    }

    CString Shown(int editId) const { return GetDlgItemText(editId); }
    // This returns zero when no window of this thread has the focus.
    int FocusId() const
    {
        HWND focus = ::GetFocus();
        return focus ? ::GetDlgCtrlID(focus) : 0;
    }
    // BM_CLICK is sent, not posted, so the button's command, including any picker it opens, has
    // been handled before Click returns.
    void Click(int buttonId) { SendDlgItemMessage(buttonId, BM_CLICK); }
    // Focus is moved first so that the posted Enter arrives as a key pressed in that control.
    void EnterIn(int controlId)
    {
        GotoDlgCtrl(GetDlgItem(controlId));
        PostKey(::GetDlgItem(m_hWnd, controlId), VK_RETURN);
    }

protected:
    // Each step runs from its own message, so the keys a step posts are handled before the next
    // kNextStep, which is queued behind them. Once every step has run nothing more is posted, and
    // only a step or the watchdog closes the dialog.
    afx_msg LRESULT OnNextStep(WPARAM, LPARAM)
    {
        if (m_done < m_steps.size()) {
            m_steps[m_done++](*this);
            PostMessage(kNextStep);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    // This counts the steps already run and indexes the next one.
    std::size_t m_done = 0;
};

BEGIN_MESSAGE_MAP(DrivenSettingsDialog, CFGDialog)
ON_MESSAGE(kNextStep, &DrivenSettingsDialog::OnNextStep)
END_MESSAGE_MAP()

// A fresh Common Documents folder; the folder picker answers from a queue
// (an empty answer cancels); message boxes are answered with OK.
class SettingsDialog : public ::testing::Test {
protected:
    // A folder named from the process id and tick count keeps each test's settings apart. Common
    // Documents is redirected to it and checked before the dialog reads anything.
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        m_documents = fs::path(temp) /
            (L"korvo-settings-dialog-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(GetTickCount64()));
        m_redirect.Redirect(m_documents.wstring());
        ASSERT_EQ(GetCommonDocumentsFolder(), CString(m_documents.c_str()));
        // Old records are cleared, so Prompts sees only this test's requests.
        AfxClearPromptRecords();
        // Each picker takes one queued answer. An empty queue or an empty string gives IDCANCEL
        // with no text, and every other prompt, such as a message box, is answered with OK.
        m_answerer.emplace([this](const PromptRequest& request) -> std::optional<PromptAnswer> {
            PromptAnswer answer;
            if (request.kind == PromptKind::ChooseFolder) {
                if (!m_folderAnswers.empty()) {
                    answer.text = m_folderAnswers.front().c_str();
                    m_folderAnswers.pop_front();
                }
                answer.accepted = !answer.text.IsEmpty();
                answer.button = answer.accepted ? IDOK : IDCANCEL;
            } else {
                answer.button = IDOK;
            }
            return answer;
        });
    }

    // The answerer and the redirect are undone before the folder is deleted. Clearing the
    // read-only attribute lets remove_all delete fixtures.ini, and its error is ignored.
    void TearDown() override
    {
        m_answerer.reset();
        m_redirect.Restore();
        SetFileAttributesW(SettingsFile().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code error;
        fs::remove_all(m_documents, error);
    }

    fs::path KorvoFolder() const { return m_documents / L"Korvo"; }
    std::wstring SettingsFile() const { return (KorvoFolder() / L"fixtures.ini").wstring(); }
    // This is the folder expected for both setup and parts when none is configured.
    CString DefaultFolder() const { return CString((KorvoFolder() / L"fixtures").c_str()); }
    void MakeKorvoFolder() const { fs::create_directories(KorvoFolder()); }
    // Each call writes key dir under one section of fixtures.ini, making the folder first so the
    // file can be created.
    void WriteSetting(const wchar_t* section, const wchar_t* value) const
    {
        MakeKorvoFolder();
        ASSERT_TRUE(WritePrivateProfileStringW(section, L"dir", value, SettingsFile().c_str()));
    }

    // This keeps the records of one kind from those made since AfxClearPromptRecords, in the order
    // they were made.
    std::vector<PromptRecord> Prompts(PromptKind kind) const
    {
        std::vector<PromptRecord> found;
        for (const PromptRecord& record : AfxGetPromptRecords())
            if (record.request.kind == kind) found.push_back(record);
        return found;
    }

    // m_answerer is optional so it can be emplaced with a lambda capturing this and reset in
    // TearDown before the folder is removed.
    simhost::CommonDocumentsRedirect m_redirect;
    fs::path m_documents;
    std::deque<std::wstring> m_folderAnswers;
    std::optional<ScopedPromptAnswerer> m_answerer;
};

// ---------------------------------------------------------------------------
// Opening

TEST_F(SettingsDialog, WithoutSettingsFileShowsTheDefaultFolderTwice)
{
    DrivenSettingsDialog dialog;
    CString setupShown, partsShown;
    bool setupPicture = false, partsPicture = false;
    dialog.m_steps = {[&](DrivenSettingsDialog& d) {
        setupShown = d.Shown(IDC_SETUP_DIRECTORY);
        partsShown = d.Shown(IDC_PARTS_DIRECTORY);
        // BM_GETIMAGE with IMAGE_BITMAP gives the button's bitmap handle, which is nonzero when
        // the choose button carries a picture.
        setupPicture = d.SendDlgItemMessage(IDC_CHOOSE_SETUP_DIRECTORY, BM_GETIMAGE, IMAGE_BITMAP) != 0;
        partsPicture = d.SendDlgItemMessage(IDC_CHOOSE_PARTS_DIRECTORY, BM_GETIMAGE, IMAGE_BITMAP) != 0;
        d.Click(IDOK);
    }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(setupShown, DefaultFolder());
    EXPECT_EQ(partsShown, DefaultFolder());
    EXPECT_TRUE(setupPicture);
    EXPECT_TRUE(partsPicture);
    EXPECT_FALSE(fs::exists(KorvoFolder())) << "opening and closing the dialog wrote something";
}

TEST_F(SettingsDialog, ShowsTheConfiguredFolders)
{
    // Two sections go into the same file, and each call makes the folder if it is missing.
    WriteSetting(L"setup directory", L"D:\\Library\\Setup");
    WriteSetting(L"parts directory", L"E:\\Parts");
    DrivenSettingsDialog dialog;
    CString setupShown, partsShown;
    dialog.m_steps = {[&](DrivenSettingsDialog& d) {
        setupShown = d.Shown(IDC_SETUP_DIRECTORY);
        partsShown = d.Shown(IDC_PARTS_DIRECTORY);
        d.Click(IDCANCEL);
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(setupShown, CString(L"D:\\Library\\Setup"));
    EXPECT_EQ(partsShown, CString(L"E:\\Parts"));
}

// ---------------------------------------------------------------------------
// Choosing folders

struct ChoiceCase {
    const char* name;
    std::vector<int> buttons;          // clicked in this order
    std::vector<std::wstring> answers; // the picker's answers in order; "" cancels
    int closeWith;                     // IDOK or IDCANCEL
    std::wstring setup;                // in effect afterwards; "{default}": the default folder
    std::wstring parts;
};

// gtest prints this name for a parameter instead of the raw bytes of the struct.
void PrintTo(const ChoiceCase& test, std::ostream* out) { *out << test.name; }

class FolderChoice : public SettingsDialog, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    CString Expand(const std::wstring& text) const
    {
        // "{default}" stands for DefaultFolder, which depends on each test's temporary folder and
        // cannot be known when the cases are built.
        return text == L"{default}" ? DefaultFolder() : CString(text.c_str());
    }
};

TEST_P(FolderChoice, IsWrittenAtOnceAndShown)
{
    const ChoiceCase& c = GetParam();
    // The folder is made first, so these cases do not depend on a choice creating it.
    MakeKorvoFolder();
    m_folderAnswers.assign(c.answers.begin(), c.answers.end());
    DrivenSettingsDialog dialog;
    CString setupShown, partsShown;
    // There is one step per button, then a last step that reads both edits and closes.
    for (int button : c.buttons) dialog.m_steps.push_back([button](DrivenSettingsDialog& d) { d.Click(button); });
    dialog.m_steps.push_back([&](DrivenSettingsDialog& d) {
        setupShown = d.Shown(IDC_SETUP_DIRECTORY);
        partsShown = d.Shown(IDC_PARTS_DIRECTORY);
        d.Click(c.closeWith);
    });

    EXPECT_EQ(dialog.DoModal(), c.closeWith);
    // The settings are read back after DoModal. The first and fourth cases close with Cancel and
    // still keep the chosen folder, so a choice is written when it is made.
    EXPECT_EQ(GetSetupDirectory(), Expand(c.setup));
    EXPECT_EQ(GetPartsDirectory(), Expand(c.parts));
    EXPECT_EQ(setupShown, Expand(c.setup));
    EXPECT_EQ(partsShown, Expand(c.parts));
    // No case here raises a message box, not even the cancelled picker.
    EXPECT_TRUE(Prompts(PromptKind::MessageBox).empty());
}

// Each test is named after its case, and the last case cancels the picker with an empty answer,
// keeping the default for both folders.
INSTANTIATE_TEST_SUITE_P(
    Settings, FolderChoice,
    ::testing::Values(
        ChoiceCase{"SetupFolderThenCancelStaysInTheFile",
                   {IDC_CHOOSE_SETUP_DIRECTORY},
                   {L"D:\\Fixtures"},
                   IDCANCEL,
                   L"D:\\Fixtures",
                   L"{default}"},
        ChoiceCase{"PartsFolderThenOk", {IDC_CHOOSE_PARTS_DIRECTORY}, {L"E:\\Parts"}, IDOK, L"{default}", L"E:\\Parts"},
        ChoiceCase{"SameFolderForBothIsAccepted",
                   {IDC_CHOOSE_SETUP_DIRECTORY, IDC_CHOOSE_PARTS_DIRECTORY},
                   {L"D:\\Library", L"D:\\Library"},
                   IDOK,
                   L"D:\\Library",
                   L"D:\\Library"},
        ChoiceCase{"LaterChoiceReplacesTheEarlier",
                   {IDC_CHOOSE_SETUP_DIRECTORY, IDC_CHOOSE_SETUP_DIRECTORY},
                   {L"D:\\First", L"D:\\Second"},
                   IDCANCEL,
                   L"D:\\Second",
                   L"{default}"},
        ChoiceCase{
            "CancelledPickerChangesNothing", {IDC_CHOOSE_SETUP_DIRECTORY}, {L""}, IDOK, L"{default}", L"{default}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows opens no file in a folder whose path is longer than the library
// takes: such a choice is refused and the folder in effect stays; one just
// short enough is kept.
TEST_F(SettingsDialog, AFolderTooLongForTheLibraryIsRefused)
{
    WriteSetting(L"setup directory", L"D:\\Old");
    // tooLong is kLongestLibraryDirectory + 1 characters including the drive, colon and backslash,
    // and longest is exactly kLongestLibraryDirectory. The asserts pin both sizes, so the limit is
    // tested on each side. The expected message shows a limit of 247.
    const std::wstring tooLong = L"D:\\" + std::wstring(kLongestLibraryDirectory - 2, L'x');
    const std::wstring longest = L"E:\\" + std::wstring(kLongestLibraryDirectory - 3, L'y');
    ASSERT_EQ(tooLong.size(), static_cast<size_t>(kLongestLibraryDirectory + 1));
    ASSERT_EQ(longest.size(), static_cast<size_t>(kLongestLibraryDirectory));
    // The first answer goes to the setup picker and is refused, and the second goes to the parts
    // picker and is kept.
    m_folderAnswers = {tooLong, longest};
    DrivenSettingsDialog dialog;
    CString setupShown, partsShown;
    dialog.m_steps = {[](DrivenSettingsDialog& d) { d.Click(IDC_CHOOSE_SETUP_DIRECTORY); },
                      [](DrivenSettingsDialog& d) { d.Click(IDC_CHOOSE_PARTS_DIRECTORY); },
                      [&](DrivenSettingsDialog& d) {
                          setupShown = d.Shown(IDC_SETUP_DIRECTORY);
                          partsShown = d.Shown(IDC_PARTS_DIRECTORY);
                          d.Click(IDOK);
                      }};
    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(GetSetupDirectory(), CString(L"D:\\Old"));
    EXPECT_EQ(setupShown, CString(L"D:\\Old"));
    EXPECT_EQ(GetPartsDirectory(), CString(longest.c_str()));
    EXPECT_EQ(partsShown, CString(longest.c_str()));
    // The single box belongs to the refusal; keeping the folder of exactly the longest length
    // raises none.
    const auto boxes = Prompts(PromptKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.caption, CString(L"Korvo Error"));
    EXPECT_EQ(boxes[0].request.text,
              CString((L"The folder " + tooLong +
                       L" is 248 characters long; Windows cannot use a folder longer than 247 characters for the "
                       L"library. The setup directory stays D:\\Old. Choose a folder with a shorter path.")
                          .c_str()));
}

TEST_F(SettingsDialog, PickersHaveTheirTitlesAndStartInTheCurrentFolders)
{
    WriteSetting(L"setup directory", L"D:\\Library\\Setup");
    // Both pickers are cancelled, so nothing changes between them. The parts picker starts in the
    // default folder because only the setup directory was written.
    m_folderAnswers = {L"", L""};
    DrivenSettingsDialog dialog;
    dialog.m_steps = {[](DrivenSettingsDialog& d) { d.Click(IDC_CHOOSE_SETUP_DIRECTORY); },
                      [](DrivenSettingsDialog& d) { d.Click(IDC_CHOOSE_PARTS_DIRECTORY); },
                      [](DrivenSettingsDialog& d) { d.Click(IDCANCEL); }};
    dialog.DoModal();

    const auto pickers = Prompts(PromptKind::ChooseFolder);
    ASSERT_EQ(pickers.size(), 2u);
    EXPECT_EQ(pickers[0].request.caption, CString(kSetupTitle));
    EXPECT_EQ(pickers[0].request.initialFolder, CString(L"D:\\Library\\Setup"));
    EXPECT_EQ(pickers[1].request.caption, CString(kPartsTitle));
    EXPECT_EQ(pickers[1].request.initialFolder, DefaultFolder());
    // Both pickers share the same owner window.
    EXPECT_EQ(pickers[0].request.owner, pickers[1].request.owner);
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(SettingsDialog, EnterInAnEditMovesOnAndStaysOpen)
{
    DrivenSettingsDialog dialog;
    std::vector<int> focusSeen;
    bool openAfterEnter = false;
    // Enter in each edit is expected to move focus to its choose button and leave the dialog open,
    // instead of acting as the default OK.
    dialog.m_steps = {[](DrivenSettingsDialog& d) { d.EnterIn(IDC_SETUP_DIRECTORY); },
                      [&](DrivenSettingsDialog& d) {
                          openAfterEnter = ::IsWindowVisible(d.m_hWnd) != FALSE;
                          focusSeen.push_back(d.FocusId());
                          d.EnterIn(IDC_PARTS_DIRECTORY);
                      },
                      [&](DrivenSettingsDialog& d) {
                          focusSeen.push_back(d.FocusId());
                          d.EnterIn(IDOK); // Enter on the OK button closes
                      }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(focusSeen, (std::vector<int>{IDC_CHOOSE_SETUP_DIRECTORY, IDC_CHOOSE_PARTS_DIRECTORY}));
}

TEST_F(SettingsDialog, EscapeCloses)
{
    DrivenSettingsDialog dialog;
    // Escape posted to an edit reaches the dialog through the modal loop and ends it with
    // IDCANCEL.
    dialog.m_steps = {[](DrivenSettingsDialog& d) { PostKey(::GetDlgItem(d.m_hWnd, IDC_SETUP_DIRECTORY), VK_ESCAPE); }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SettingsDialog, ShowSettingsDialogRunsItModally)
{
    // A thread timer closes whatever modal dialog is active when it fires.
    static CString s_shown;
    // s_shown is static because the callback is a capture-less lambda converted to a TIMERPROC; it
    // is cleared because it outlives each test.
    s_shown.Empty();
    // With no window, this is a thread timer that fires inside the modal loop of
    // ShowSettingsDialog. It reads the parts edit of the active window and then posts IDCANCEL.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        HWND active = ::GetActiveWindow();
        wchar_t text[MAX_PATH] = {};
        ::GetDlgItemTextW(active, IDC_PARTS_DIRECTORY, text, MAX_PATH);
        s_shown = text;
        ::PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_NE(timer, 0u);
    ShowSettingsDialog();
    // The default folder in the parts edit shows that the settings dialog, and not some other
    // window, was the one run.
    EXPECT_EQ(s_shown, DefaultFolder());
}

// A new installation: the first choice makes the Korvo folder and is kept.
TEST_F(SettingsDialog, TheFirstChoiceMakesTheKorvoFolder)
{
    // KorvoFolder is absent at first. The choice then reads back with no error box, so the choice
    // itself created the folder and wrote the file.
    ASSERT_FALSE(fs::exists(KorvoFolder()));
    m_folderAnswers = {L"D:\\New"};
    DrivenSettingsDialog dialog;
    dialog.m_steps = {[](DrivenSettingsDialog& d) { d.Click(IDC_CHOOSE_SETUP_DIRECTORY); },
                      [](DrivenSettingsDialog& d) { d.Click(IDOK); }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(GetSetupDirectory(), CString(L"D:\\New"));
    EXPECT_TRUE(Prompts(PromptKind::MessageBox).empty());
}

// ---------------------------------------------------------------------------
// A settings file that cannot be written

// How the settings file is kept from being written.
enum class Obstacle {
    NoDocuments,   // Common Documents itself is gone: the Korvo folder cannot be made
    ReadOnly,      // fixtures.ini has the read-only attribute
    OpenElsewhere, // another program holds fixtures.ini open without sharing writes
    FileIsAFolder, // a folder is where fixtures.ini should be
};

struct UnwritableCase {
    const char* name;
    Obstacle obstacle;
    std::wstring inEffect; // the setup folder afterwards; "{default}": the default folder
};

void PrintTo(const UnwritableCase& test, std::ostream* out) { *out << test.name; }

class UnwritableSettings : public SettingsDialog, public ::testing::WithParamInterface<UnwritableCase> {
protected:
    // The handle held by the OpenElsewhere case is closed before the base TearDown removes the
    // folder, since an open file would block the removal.
    void TearDown() override
    {
        if (m_holder != INVALID_HANDLE_VALUE) CloseHandle(m_holder);
        SettingsDialog::TearDown();
    }

    // Sets up the obstacle; false when this system lets it be written all
    // the same (Wine run as root writes read-only files).
    bool Obstruct(Obstacle obstacle)
    {
        switch (obstacle) {
        // With Common Documents gone, no file can be read, so the setup folder in effect is the
        // default.
        case Obstacle::NoDocuments: fs::remove_all(m_documents); return true;
        case Obstacle::ReadOnly: {
            WriteSetting(L"setup directory", L"D:\\Old");
            SetFileAttributesW(SettingsFile().c_str(), FILE_ATTRIBUTE_READONLY);
            // The probe opens the file for writing. If that succeeds, the attribute is not
            // enforced, and the case is skipped.
            HANDLE probe = CreateFileW(SettingsFile().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
            if (probe == INVALID_HANDLE_VALUE) return true;
            CloseHandle(probe);
            return false;
        }
        case Obstacle::OpenElsewhere:
            WriteSetting(L"setup directory", L"D:\\Old");
            // Sharing only reads keeps writers out while m_holder stays open until TearDown; a
            // failed open returns false and skips the case.
            m_holder =
                CreateFileW(SettingsFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            return m_holder != INVALID_HANDLE_VALUE;
        // A folder at the file's own path gives no setting to read, leaving the default in effect.
        case Obstacle::FileIsAFolder: fs::create_directories(SettingsFile()); return true;
        }
        // This is reached only for an Obstacle value that no case uses.
        return false;
    }

    HANDLE m_holder = INVALID_HANDLE_VALUE;
};

TEST_P(UnwritableSettings, AreReportedAndTheFolderInEffectStaysShown)
{
    const UnwritableCase& c = GetParam();
    // The test is skipped, not failed, when the system lets the file be written anyway.
    if (!Obstruct(c.obstacle)) GTEST_SKIP() << "this system writes the settings file all the same";
    const CString inEffect = c.inEffect == L"{default}" ? DefaultFolder() : CString(c.inEffect.c_str());
    // The folder in effect is checked before the dialog opens, so the checks afterwards show the
    // failed write changed nothing.
    ASSERT_EQ(GetSetupDirectory(), inEffect);
    m_folderAnswers = {L"D:\\New"};
    DrivenSettingsDialog dialog;
    CString shown;
    dialog.m_steps = {[](DrivenSettingsDialog& d) { d.Click(IDC_CHOOSE_SETUP_DIRECTORY); },
                      [&](DrivenSettingsDialog& d) {
                          shown = d.Shown(IDC_SETUP_DIRECTORY);
                          d.Click(IDOK);
                      }};
    EXPECT_EQ(dialog.DoModal(), IDOK);

    // The edit still shows the folder in effect, not the chosen D:\New, and the single error box
    // names the settings file.
    EXPECT_EQ(shown, inEffect);
    EXPECT_EQ(GetSetupDirectory(), inEffect);
    const auto boxes = Prompts(PromptKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.caption, CString(L"Korvo Error"));
    EXPECT_NE(boxes[0].request.text.Find(CString(SettingsFile().c_str())), -1) << "the message does not name the file";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnwritableSettings,
    ::testing::Values(UnwritableCase{"CommonDocumentsMissing", Obstacle::NoDocuments, L"{default}"},
                      UnwritableCase{"SettingsFileReadOnly", Obstacle::ReadOnly, L"D:\\Old"},
                      UnwritableCase{"SettingsFileOpenElsewhere", Obstacle::OpenElsewhere, L"D:\\Old"},
                      UnwritableCase{"SettingsFileIsAFolder", Obstacle::FileIsAFolder, L"{default}"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Finding the fixture that fits the job in the merge dialog (see
// ModelessDialog.h): the list filled once from the setup directory, narrowed
// by the filter and by "Only fixtures that hold this stock", and the line that
// says whether the chosen fixture holds the stock.
#include <shlwapi.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "library/LibrarySettings.h"
#include "rigdrop/ModelessDialog.h"
#include "rigdrop/placement/StockHold.h"
#include "rigdrop/res/RigdropIds.h"

namespace {

// While the records are read, the dialog waits for them this long at a time
// and answers its messages in between.
constexpr auto kWaitForHolds = std::chrono::milliseconds(25);
// The next wait waits for this timer when the user's input is waiting: a
// posted message would be taken before the input.
constexpr UINT_PTR kHoldsTimer = 1;

// The name in one case, as the filter compares it: Windows' own case mapping.
CString Folded(const CString& text)
{
    std::wstring folded(text.Str());
    if (!folded.empty()) ::CharLowerBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return CString(folded.c_str());
}

bool LessByName(const ListedFixture& a, const ListedFixture& b)
{
    // The order a sorted list box keeps.
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.name, a.name.GetLength(), b.name,
                            b.name.GetLength()) == CSTR_LESS_THAN;
}

CString Number(size_t value) { return CString(std::to_wstring(value).c_str()); }

} // namespace

void ModelessDialog::FillFixtureList()
{
    // The records of the fixtures listed are read from the folder listed.
    m_setupDirectory = GetSetupDirectory();
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(GetFixtureSearchPattern(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Every match is listed, folders whose names end in .smk included.
        ::PathStripPathW(found.cFileName);
        ::PathRemoveExtensionW(found.cFileName);
        const CString name(found.cFileName);
        m_library.push_back({name, Folded(name)});
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    // Sorted once here: a sorted list box would search for every entry's place.
    std::stable_sort(m_library.begin(), m_library.end(), LessByName);

    m_nameWidths.assign(m_library.size(), 0);
    HWND list = m_fixtureList.GetSafeHwnd();
    if (HDC dc = ::GetDC(list)) {
        HGDIOBJ previousFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
        for (size_t i = 0; i < m_library.size(); ++i) {
            SIZE size{};
            if (::GetTextExtentPoint32W(dc, m_library[i].name, m_library[i].name.GetLength(), &size))
                m_nameWidths[i] = size.cx;
        }
        ::SelectObject(dc, previousFont);
        ::ReleaseDC(list, dc);
    }

    std::vector<int> every(m_library.size());
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
    ShowRows(std::move(every));
}

void ModelessDialog::ShowRows(std::vector<int> shown)
{
    // Each message to the list box costs, thousands of them noticeably: only
    // the rows that change are touched, unless filling it afresh takes fewer.
    const RowEdits plan = PlanRowEdits(m_shown, shown);
    const bool refill = plan.refill || m_shown.empty();
    m_shown = std::move(shown);
    // Without redrawing, the list box does not work out its scroll bar after
    // every one of thousands of entries.
    m_fixtureList.SendMessage(WM_SETREDRAW, FALSE, 0);
    if (refill) {
        m_fixtureList.ResetContent();
        size_t characters = 0;
        for (int index : m_shown) characters += static_cast<size_t>(m_library[index].name.GetLength()) + 1;
        m_fixtureList.SendMessage(LB_INITSTORAGE, m_shown.size(), characters * sizeof(wchar_t));
        for (int index : m_shown) m_fixtureList.AddString(m_library[index].name);
    } else {
        for (const RowEdit& edit : plan.edits) {
            if (edit.kind == RowEdit::Kind::remove)
                m_fixtureList.DeleteString(static_cast<UINT>(edit.row));
            else
                m_fixtureList.InsertString(edit.row, m_library[edit.fixture].name);
        }
    }
    int widest = 0;
    for (int index : m_shown) widest = std::max(widest, m_nameWidths[index]);
    // The list draws its rows a few pixels in from the left; as much room
    // again after the longest name. A list whose names fit shows no bar.
    constexpr int kRowMargins = 6;
    m_fixtureList.SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + kRowMargins), 0);
    m_fixtureList.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_fixtureList.Invalidate();
}

bool ModelessDialog::OnlyHoldingChecked() const
{
    return m_stock && ::IsDlgButtonChecked(GetSafeHwnd(), IDC_ONLY_HOLDING) == BST_CHECKED;
}

void ModelessDialog::ShowMatchingFixtures()
{
    std::vector<int> shown =
        ShownFixtures(m_library, Folded(GetDlgItemText(IDC_FILTER)), OnlyHoldingChecked() && AllHoldsRead());
    if (shown == m_shown) return;
    const int selectedRow = m_fixtureList.GetCurSel();
    const int row = RowToSelect(m_shown, selectedRow, shown);
    const bool sameFixture = selectedRow >= 0 && row >= 0 && m_shown[selectedRow] == shown[row];
    ShowRows(std::move(shown));
    if (row < 0) {
        ShowNoFixture();
        return;
    }
    m_fixtureList.SetCurSel(row);
    // The fixture on show stays as it is; another is read as on a click.
    if (!sameFixture) OnSelectFixture();
}

void ModelessDialog::ShowNoFixture()
{
    StoreValues();
    m_fixture = Fixture();
    m_unreadable.Empty();
    m_noneShown = true;
    ShowWithoutRecord(L"");
}

int ModelessDialog::ChosenRotation() const
{
    // The buttons as they are now: the member is stored only on the way to placing.
    for (int turns = 0; turns < 4; ++turns)
        if (::IsDlgButtonChecked(GetSafeHwnd(), IDC_ROTATION_0 + turns) == BST_CHECKED) return turns;
    return m_rotation;
}

void ModelessDialog::ShowHold()
{
    CString line;
    if (!m_stock)
        line = L"No stock to check: the current machine group has no block or round stock";
    else if (m_unreadable.IsEmpty() && !m_noneShown && m_fixtureList.GetCurSel() != LB_ERR)
        line = DescribeHold({m_fixture.rangeMin, m_fixture.rangeMax}, StockWidthAcross(*m_stock, ChosenRotation()));
    SetDlgItemText(IDC_HOLDS, line);
}

void ModelessDialog::OnFilterChanged() { ShowMatchingFixtures(); }

void ModelessDialog::OnRotationChosen(UINT) { ShowHold(); }

void ModelessDialog::OnOnlyHoldingClicked()
{
    if (OnlyHoldingChecked() && !AllHoldsRead()) {
        if (!m_holdReader) {
            std::vector<CString> names;
            names.reserve(m_library.size());
            for (const ListedFixture& fixture : m_library) names.push_back(fixture.name);
            m_holdReader = std::make_unique<HoldReader>(m_setupDirectory, std::move(names), *m_stock);
        }
        // Checked again while a wait is asked for: that wait goes on.
        if (!m_waitingForHolds) WaitForHolds();
        return;
    }
    ShowFinderNote();
    ShowMatchingFixtures();
}

LRESULT ModelessDialog::OnWaitForHolds(WPARAM, LPARAM)
{
    WaitForHolds();
    return 0;
}

void ModelessDialog::OnTimer(UINT_PTR id)
{
    if (id != kHoldsTimer) return;
    KillTimer(kHoldsTimer);
    WaitForHolds();
}

void ModelessDialog::WaitForHolds()
{
    m_waitingForHolds = false;
    // Turned off meanwhile: the reading goes on, for the next time.
    if (!OnlyHoldingChecked() || !m_holdReader) return;
    if (!m_holdReader->WaitFor(kWaitForHolds)) {
        ShowFinderNote();
        AskToWaitAgain();
        return;
    }
    const std::vector<HoldState>& holds = m_holdReader->Holds();
    for (size_t i = 0; i < m_library.size(); ++i) m_library[i].hold = holds[i];
    m_holdsRead = true;
    m_holdReader.reset();
    ShowFinderNote();
    ShowMatchingFixtures();
}

void ModelessDialog::AskToWaitAgain()
{
    // The dialog's messages are answered in between; a posted message keeps
    // the wait going before anything else, unless the user's input waits.
    m_waitingForHolds = true;
    if (HIWORD(::GetQueueStatus(QS_INPUT)) != 0)
        SetTimer(kHoldsTimer, USER_TIMER_MINIMUM);
    else
        PostMessage(WM_WAIT_FOR_HOLDS);
}

void ModelessDialog::ShowFinderNote()
{
    CString note;
    if (OnlyHoldingChecked()) {
        if (!AllHoldsRead()) {
            const size_t read = m_holdReader ? m_holdReader->ReadSoFar() : 0;
            note = L"Reading fixture files: " + Number(read) + L" of " + Number(m_library.size());
        } else {
            const auto count = [this](HoldState state) {
                return static_cast<size_t>(std::count_if(m_library.begin(), m_library.end(),
                                                         [state](const ListedFixture& f) { return f.hold == state; }));
            };
            note = Number(count(HoldState::holds)) + L" of " + Number(m_library.size()) + L" fixtures hold this stock.";
            if (const size_t unreadable = count(HoldState::unreadable); unreadable > 0)
                note += L" " + Number(unreadable) +
                    (unreadable == 1 ? L" fixture file could not be read." : L" fixture files could not be read.");
        }
    }
    SetDlgItemText(IDC_FINDER_NOTE, note);
}

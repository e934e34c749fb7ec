#pragma once
// Rigdrop's one window, run by m_main: the merge dialog. It lists the fixture
// files of the setup directory, shows the chosen fixture's thumbnail, range,
// part name and Z offset, lets the user set the Z offset, a rotation in
// quarter turns and whether to adjust the fixture by hand afterwards, and
// places the fixture into the current part (Apply, OK). To find the fixture
// that fits the job, the list can be narrowed by name and to the fixtures
// that hold the current machine group's stock.
#include <memory>
#include <optional>
#include <vector>

#include "hostapi/HostDialogs.h"
#include "library/Fixture.h"
#include "rigdrop/placement/HoldReader.h"
#include "rigdrop/placement/ShownFixtures.h"
#include "rigdrop/placement/StockTarget.h"

struct op_group;

// Whether a machine group's stock can be placed on: a block or round stock
// (shape code 0 or 1) with extents along X and Y.
bool HasUsableStock(const op_group* group);
// The stock values of a group, copied as one block; nothing when the group
// has no usable stock.
std::optional<StockCopy> CopyUsableStock(const op_group* group);

// The dialog posts itself this message to wait for the fixture records again.
inline constexpr UINT WM_WAIT_FOR_HOLDS = WM_APP + 1;

class ModelessDialog : public MCDialog {
public:
    ModelessDialog();
    ~ModelessDialog() override;

    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    // Closes only when the focus is on the OK button; otherwise moves the
    // focus to the next control (Enter in the list or the edit never closes).
    // Places the fixture first when it has components and was read completely.
    // Stays open when the selected entry cannot be read.
    void OnOK() override;
    void OnCancel() override;

protected:
    using UIDialog::OnDestroy; // WM_DESTROY goes to the host's UI dialog
    afx_msg void OnSelectFixture();
    // Double-clicking a fixture does what OK does: places it and closes.
    afx_msg void OnDoubleClickFixture();
    afx_msg void OnStoreValues();
    afx_msg void OnApply();
    // FixtureFinder.cpp: the filter changed, a rotation was chosen, "Only
    // fixtures that hold this stock" was clicked, time to wait for the records again.
    afx_msg void OnFilterChanged();
    afx_msg void OnRotationChosen(UINT id);
    afx_msg void OnOnlyHoldingClicked();
    afx_msg LRESULT OnWaitForHolds(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    // FixtureFinder.cpp. The library's names, sorted once, fill the list in
    // one go; the filter and the check box then choose which are shown.
    void FillFixtureList();
    // Shows the rows that the filter and the check box let through, keeping
    // the selected fixture selected when it stays shown, else selecting the
    // first row (and reading it), or showing no fixture when none is left.
    void ShowMatchingFixtures();
    void ShowRows(std::vector<int> shown);
    // Nothing is selected: no fixture is shown, and nothing would be placed.
    void ShowNoFixture();
    // The line under the range: whether the chosen fixture holds the stock at
    // the chosen rotation.
    void ShowHold();
    int ChosenRotation() const;
    bool OnlyHoldingChecked() const;
    // Waits a short while for the records being read, and asks to wait again
    // until all are read; then narrows the list.
    void WaitForHolds();
    void AskToWaitAgain();
    bool AllHoldsRead() const { return m_holdsRead; }
    void ShowFinderNote();
    // The preview shows the PNG at path, or nothing (empty path, no file,
    // not a PNG), and is repainted at once. A PNG too large to decode for the
    // preview is not decoded: a note says so instead.
    void ShowThumbnail(const CString& path);
    // The selected entry cannot be read: says why once, clears the preview
    // and the fields, and keeps why for Apply and OK.
    void ShowUnreadable(const CString& why);
    // No record on show: the preview and the fields emptied, Range showing rangeText.
    void ShowWithoutRecord(const CString& rangeText);
    void ClearZOffset();
    // The controls' values into the members (UpdateData), keeping the Z
    // offset field empty while the entry cannot be read or none is shown.
    void StoreValues();
    // Apply and OK: false, having said so, when the selected entry cannot be
    // read; true otherwise, whether or not anything was placed.
    bool PlaceSelectedFixture();
    // OK's work: places the selected fixture and closes, or stays open when
    // its entry cannot be read.
    void PlaceAndClose();
    // Whether Apply and OK place m_fixture: it has components. An entry that
    // cannot be read leaves m_fixture empty (never a half-read record).
    bool CanPlaceFixture() const;

    // Placement.cpp. PlaceFixture merges the part file of m_fixture into the
    // current part and places its components; it returns false when it
    // refused to (a part name that leaves the parts directory, a Z offset that
    // is not finite) or the part file could not be merged, in which case the
    // part is unchanged, no undo step is left and the user has been told.
    bool PlaceFixture();
    void PlaceComponents();
    void SelectComponentLevels(const Component& component);
    void StartDynamicTransform();

    CListBox m_fixtureList;
    CStatic m_preview;
    // The selected fixture, read whole; empty when its entry cannot be read.
    Fixture m_fixture;
    MCReal m_zOffset;
    int m_rotation = 0;
    int m_startDynamicXform = 0;
    bool m_useMachineGroup = false;
    // Why the selected entry cannot be read, or empty when it was read.
    CString m_unreadable;
    // The bitmap the preview shows now, freed when it is replaced or the
    // dialog goes.
    HBITMAP m_previewBitmap = nullptr;
    // The filter has left no row: no fixture is shown.
    bool m_noneShown = false;

    // The fixture files found when the dialog opened, sorted by name; what
    // their records say about the stock is read once, when first asked for.
    std::vector<ListedFixture> m_library;
    CString m_setupDirectory;
    // Each name's width in pixels as the list draws it, for its sideways scrolling.
    std::vector<int> m_nameWidths;
    // The list's rows: indices into m_library.
    std::vector<int> m_shown;
    // The current machine group's stock, read when the dialog opened.
    std::optional<StockCopy> m_stock;
    // Reads the records on worker threads while the dialog waits for them.
    std::unique_ptr<HoldReader> m_holdReader;
    bool m_waitingForHolds = false;
    bool m_holdsRead = false;
};

#pragma once
// Rigwright's one window, run by m_main: the authoring dialog. The user
// describes a fixture from the geometry of the part open in the host: its
// part file, range, Z offset and lock, and a list of named components, each
// made of whole levels of the part with a point and a placement code.
//
// ModelessDialog.cpp: start-up, title, enabling, the close path with its save
// question, tool tips and colours. ComponentCapture.cpp: the component
// handlers and the fixture values. FileCommands.cpp: new, open, save, the
// part, the settings and the thumbnail.
#include <cstdint>
#include <vector>

#include "framework/AfxExt.h"
#include "hostapi/HostDialogs.h"
#include "hostapi/HostPart.h"
#include "library/Fixture.h"
#include "rigwright/BitmapCheckBox.h"

class ModelessDialog : public MCDialog {
public:
    ModelessDialog();
    ~ModelessDialog() override;

    void DoDataExchange(CDataExchange* pDX) override;
    // Only the framework's own; the object belongs to m_main, not to its window.
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    // Closes only when the focus is on the OK button; otherwise moves the
    // focus to the next control (Enter in an edit never closes). Asks about
    // unsaved changes first.
    void OnOK() override;
    void OnCancel() override;

    // Enables or disables what needs a current component: the point edits,
    // the pick button, the placement buttons and the save, save as and remove
    // commands.
    void EnableComponentControls(bool enable);
    // "Korvo <first line of the type string> - <fixture name>".
    void UpdateWindowTitle();
    // Names the fixture (and its part) after the host's current part file.
    void TakeNameFromCurrentPart();
    // Asks whether to save unsaved changes of a fixture with components.
    // Returns -1 when the caller must stop: the user cancelled, or answered
    // yes and the save did not happen. 0 when nothing was asked; otherwise
    // the answer.
    int PromptSaveChanges();
    // Puts PNG pngId of the resource module on button buttonId, which keeps it.
    void SetButtonImage(int pngId, int buttonId);

protected:
    // ModelessDialog.cpp
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

    // ComponentCapture.cpp
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnRangeMinChanged();
    afx_msg void OnRangeMaxChanged();
    afx_msg void OnPickOrigin();
    afx_msg void OnPointChanged();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnComponentChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnAddComponent();
    afx_msg void OnRemoveComponent();
    afx_msg void OnZOffsetLockClicked();
    afx_msg void OnZOffsetChanged();

    // FileCommands.cpp
    afx_msg void OnSaveFixture();
    afx_msg void OnSaveFixtureAs();
    afx_msg void OnNewFixture();
    afx_msg void OnOpenFixture();
    afx_msg void OnOpenPart();
    afx_msg void OnSettings();
    afx_msg void OnSaveThumbnail();

    DECLARE_MESSAGE_MAP()

private:
    // ComponentCapture.cpp
    // Lets the user select the current component's geometry in the host; the
    // component's levels become those of the selection (an empty selection
    // removes the component; a cancelled one changes nothing).
    void SelectComponentGeometry();
    // show false hides the levels of every component but the current one;
    // show true shows the levels of all components.
    void ShowComponentLevels(bool show);
    // Sets or clears the host's selection colour on the entities of the levels.
    void HighlightComponentLevels(const std::vector<std::int32_t>& levels, bool on);
    // The current row's name, the point edits (Z 0) and the placement, into
    // record; unchanged when no row is marked.
    void StoreControlsInComponent(Component& record);
    // The text of the list's selection-mark row; empty when none is marked.
    CString CurrentComponentName() const;
    // Selects (and focuses) the row; the list tells the dialog (LVN_ITEMCHANGED).
    void SelectRow(int row);
    // Redraws the axes symbol at the point edits' X and Y.
    void ShowPointAxes();

    // FileCommands.cpp
    // Writes the fixture: to the setup directory under its name, or where the
    // user chooses when m_askFileName is set. Returns whether it was written.
    bool SaveFixture();
    // Copies the current component's controls and the fixture values from
    // the dialog into m_fixture.
    void StoreDialogInFixture();
    // The open file dialog in the setup directory; false when cancelled.
    bool ChooseFixtureFile(CString& path);
    // Makes fixture the dialog's: its values in the controls, one row per
    // component, the first one selected.
    void ShowFixture(Fixture fixture);

    CToolBar m_toolBar;
    MCReal m_rangeMin;
    MCReal m_rangeMax;
    MCReal m_originX;
    MCReal m_originY;
    MCReal m_zOffset;
    CStatic m_picture;
    CListCtrl m_componentList;
    Fixture m_fixture;
    matrix_33 m_viewMatrix;
    CBitmapCheckBox m_zOffsetLock;
    bool m_saved = false;
    bool m_askFileName = true;
    int m_placement = 5;
};

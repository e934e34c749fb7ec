#pragma once
// The settings dialog: shows the fixture library's two folders and lets the
// user choose each with a folder picker. Every choice is written into
// fixtures.ini the moment it is made; OK and Cancel only close.
#include "hostapi/HostDialogs.h"

class CFGDialog : public MCDialog {
public:
    CFGDialog();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Closes only when the focus is on the OK button; otherwise moves the
    // focus to the next control (Enter in an edit never closes).
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnChooseSetupDirectory();
    afx_msg void OnChoosePartsDirectory();

    DECLARE_MESSAGE_MAP()
};

// Runs the settings dialog modally with the plug-in's resource module current
// (what the authoring dialog's settings command does). Its result is not used:
// the dialog's effect is the settings file.
void ShowSettingsDialog();

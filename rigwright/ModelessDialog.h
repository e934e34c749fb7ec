#pragma once
// Rigwright's one window, run by m_main. SKELETON: only what the plug-in frame
// needs (the close path and one real edit); the full authoring dialog replaces it.
#include "hostapi/HostDialogs.h"

class ModelessDialog : public MCDialog {
public:
    ModelessDialog();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Closes only when the focus is on the OK button; otherwise moves the
    // focus to the next control (Enter in an edit never closes).
    void OnOK() override;
    void OnCancel() override;

protected:
    // PLACEHOLDER for tests of the error path: throws a damaged-file error.
    afx_msg void OnTestError();

    DECLARE_MESSAGE_MAP()

private:
    MCReal m_zOffset;
};

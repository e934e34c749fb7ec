#pragma once
// The host's dialog bases and its real-number edit value, as the plug-ins see
// them. Class tree: MCDialog -> UIDialog -> CBCGPDialog -> CDialog -> CWnd.
// Implemented by the simulated host (simhost.dll).
#include <cfloat>

#include "framework/AfxWin.h"
#include "hostapi/HostApi.h"

// The tool-kit dialog that the host's dialogs are built on. Modeless dialogs
// are made with Create and ended with DestroyWindow, modal ones run with
// DoModal. Both take the template from the current resource handle.
class HOST_API CBCGPDialog : public CDialog {
    DECLARE_DYNAMIC(CBCGPDialog)
public:
    CBCGPDialog();
    explicit CBCGPDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CBCGPDialog() override;

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    INT_PTR DoModal() override;
    BOOL DestroyWindow() override;

protected:
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};

// The host's user-interface dialog. Its OnOK and OnCancel end a modal dialog
// (after the data exchange for OK) and only hide a modeless one.
class HOST_API UIDialog : public CBCGPDialog {
    DECLARE_DYNAMIC(UIDialog)
public:
    UIDialog();
    explicit UIDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~UIDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};

// Base of every plug-in dialog. The plug-ins construct it as
// MCDialog(id, nullptr, -1, false, 1, true). What the simulated host makes of
// the four arguments after the parent:
//   helpId     (-1)    the help topic of the dialog; -1 = none. Kept, not used
//                      (the simulated host has no help).
//   resizable  (false) whether the user may resize the dialog; when true the
//                      host adds a sizing border to the window at creation.
//   placement  (1)     where the host puts the window when it is created:
//                      0 = where the template says, 1 = where the template
//                      says as well (the host has no saved positions), any
//                      other value = centred on the host's main window.
//   topMost    (true)  the dialog belongs to the host: when the host's main
//                      window is set it becomes the owner of the window, so
//                      the dialog stays above the graphics window.
class HOST_API MCDialog : public UIDialog {
    DECLARE_DYNAMIC(MCDialog)
public:
    MCDialog(UINT nIDTemplate, CWnd* pParentWnd, int helpId = -1, bool resizable = false, int placement = 1,
             bool topMost = true);
    ~MCDialog() override;

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    BOOL DestroyWindow() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    int GetHelpId() const { return m_helpId; }
    bool IsResizable() const { return m_resizable; }
    int GetPlacement() const { return m_placement; }
    bool IsTopMost() const { return m_topMost; }

protected:
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    int m_helpId;
    bool m_resizable;
    int m_placement;
    bool m_topMost;
};

// A real number edited in an edit box: the value, the limits the user's entry
// is kept within, and the number of decimal places it is shown with.
class HOST_API MCReal {
public:
    // Value 0, no limits (the whole double range), 4 decimal places.
    MCReal();
    MCReal(double value, double lower, double upper, short precision);

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    operator double() const { return m_value; }
    MCReal& operator=(double value)
    {
        m_value = value;
        return *this;
    }

    double GetLower() const { return m_lower; }
    double GetUpper() const { return m_upper; }
    void SetLimits(double lower, double upper);
    short GetPrecision() const { return m_precision; }
    void SetPrecision(short precision);

    // Asks the host to pass the edit's loss of focus on to the dialog, whose
    // EN_KILLFOCUS handler then reads the value. In the simulated host every
    // edit's EN_KILLFOCUS reaches the dialog's message map anyway, so the
    // wish is only kept (and can be read back).
    void SetPostKillFocus(const bool& post) { m_postKillFocus = post; }
    bool GetPostKillFocus() const { return m_postKillFocus; }

    // The value before the last exchange that read the edit (the value the
    // edit held before the user's last change).
    double GetPrevVal() const { return m_prevValue; }

    // The value as the edit shows it: fixed-point with the precision.
    // Failure (out of memory): empty.
    CString Format() const;
    // Reads what the user typed: a number, with blanks around it allowed.
    // Returns false, leaving value alone, when it is no finite number.
    static bool Parse(const CString& text, double& value);

private:
    friend HOST_API void DDX_ProcessEditReal(CDataExchange* pDX, int nIDC, MCReal& value);

    double m_value;
    double m_lower;
    double m_upper;
    short m_precision;
    bool m_postKillFocus = false;
    double m_prevValue;
};

// Exchanges an MCReal with edit nIDC. Loading shows the value with its
// precision. Saving parses the text: a number is kept within the limits (and
// shown again when it had to be moved); text that is no number leaves the
// previous value, which is shown again. Either way the value before the
// exchange becomes GetPrevVal(). Never fails the exchange; only a missing
// control is passed on as the framework's exchange passes it on. Failure (out
// of memory): the value stays as it was.
HOST_API void DDX_ProcessEditReal(CDataExchange* pDX, int nIDC, MCReal& value);

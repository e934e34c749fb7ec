#pragma once
// The framework's file dialog and folder picker. Both ask through the prompt
// seam (PromptSeam.h): a scenario's answerer answers them, otherwise the real
// dialog is shown.
#include "framework/AfxWin.h"

#include <commdlg.h>

#include <string>

class FRAMEWORK_API CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter as the framework writes it: "Fixtures (*.smk)|*.smk|All files|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

    // IDOK with the chosen path, or IDCANCEL.
    INT_PTR DoModal() override;

    CString GetPathName() const { return m_pathName; }
    CString GetFileName() const;  // name with extension
    CString GetFileTitle() const; // name without extension
    CString GetFileExt() const;   // extension without the dot
    CString GetFolderPath() const;

    // Callers may set lpstrTitle, lpstrInitialDir, Flags, lpstrDefExt and
    // lpstrFilter (double-null-terminated) before DoModal; the strings must
    // live until DoModal returns.
    OPENFILENAMEW m_ofn{};

protected:
    BOOL m_bOpenFileDialog;
    BOOL m_bPickFolders = FALSE;
    std::wstring m_defExt;
    std::wstring m_fileName;
    std::wstring m_filter; // '|' already turned into '\0'
    CString m_pathName;
};

class FRAMEWORK_API CFolderPickerDialog : public CFileDialog {
    DECLARE_DYNAMIC(CFolderPickerDialog)
public:
    explicit CFolderPickerDialog(LPCWSTR lpszFolder = nullptr, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr,
                                 DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
};

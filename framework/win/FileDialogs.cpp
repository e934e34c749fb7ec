// CFileDialog and CFolderPickerDialog through the prompt seam.
#include "framework/AfxDlgs.h"

#include "framework/PromptSeam.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
IMPLEMENT_DYNAMIC(CFolderPickerDialog, CFileDialog)

namespace {

// The filter of OPENFILENAME ("a\0b\0\0") in the framework's form ("a|b|").
CString BarFilter(LPCWSTR filter)
{
    CString result;
    if (!filter) return result;
    // Each entry is copied with a bar after it until the empty entry: "Text\0*.txt\0\0" gives
    // "Text|*.txt|".
    while (*filter) {
        result += CString(filter);
        result += L'|';
        filter += wcslen(filter) + 1;
    }
    return result;
}

int NameStart(const CString& path)
{
    int slash = path.ReverseFind(L'\\');
    int other = path.ReverseFind(L'/');
    // The name starts after the last separator of either kind, or at 0 when there is none (-1 +
    // 1).
    return (slash > other ? slash : other) + 1;
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    if (lpszDefExt) m_defExt = lpszDefExt;
    if (lpszFileName) m_fileName = lpszFileName;
    if (lpszFilter) {
        m_filter = lpszFilter;
        // Bars become nulls and one more null is added, so together with std::wstring's own
        // terminator the list ends in two nulls. "Text|*.txt|" becomes Text, *.txt, then two
        // nulls.
        for (auto& ch : m_filter)
            if (ch == L'|') ch = L'\0';
        m_filter.push_back(L'\0');
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags;
    // m_ofn points into the member strings, so they must not be reassigned while m_ofn is in use.
    m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrFile = m_fileName.empty() ? nullptr : m_fileName.data();
}

INT_PTR CFileDialog::DoModal()
{
    PromptRequest request;
    request.kind =
        m_bPickFolders ? PromptKind::ChooseFolder : (m_bOpenFileDialog ? PromptKind::OpenFile : PromptKind::SaveFile);
    request.caption = m_ofn.lpstrTitle;
    request.initialFolder = m_ofn.lpstrInitialDir;
    request.fileName = m_ofn.lpstrFile;
    request.filter = BarFilter(m_ofn.lpstrFilter);
    request.defaultExt = m_ofn.lpstrDefExt;
    request.flags = m_ofn.Flags;
    request.owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    PromptAnswer answer = AfxPrompt(request);
    m_pathName.Empty();
    // An empty answer counts as a cancel, and the old path is cleared either way.
    if (!answer.accepted || answer.text.IsEmpty()) return IDCANCEL;
    m_pathName = answer.text;
    // A typed name without an extension gets the default one, as in the real dialog.
    if (!m_bPickFolders && !request.defaultExt.IsEmpty() && GetFileExt().IsEmpty())
        m_pathName += CString(L".") + request.defaultExt;
    return IDOK;
}

CString CFileDialog::GetFileName() const { return m_pathName.Mid(NameStart(m_pathName)); }

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // The title drops the last dot and what follows it: a.tar.gz gives a.tar.
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFolderPath() const
{
    if (m_bPickFolders) return m_pathName;
    int start = NameStart(m_pathName);
    // The folder lacks the last separator: C:\a\b.txt gives C:\a, and a bare name gives an empty
    // string.
    return start > 0 ? m_pathName.Left(start - 1) : CString();
}

CFolderPickerDialog::CFolderPickerDialog(LPCWSTR lpszFolder, DWORD dwFlags, CWnd* pParentWnd, DWORD dwSize,
                                         BOOL bVistaStyle)
    : CFileDialog(TRUE, nullptr, nullptr, dwFlags, nullptr, pParentWnd, dwSize, bVistaStyle)
{
    m_bPickFolders = TRUE;
    if (lpszFolder) {
        // The folder doubles as the initial directory. lpstrFile is cleared so that the folder is
        // not also sent as a file name.
        m_fileName = lpszFolder;
        m_ofn.lpstrInitialDir = m_fileName.c_str();
    }
    m_ofn.lpstrFile = nullptr;
}

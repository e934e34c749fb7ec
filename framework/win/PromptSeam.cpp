// The prompt seam: answered prompts are recorded; unanswered ones are shown.
#include "framework/PromptSeam.h"

#include <shlobj.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The installed answerer, shared by every AfxPrompt call; a default-constructed one has no answer
// function, so prompts go to the real dialogs until AfxSetPromptAnswerer installs one.
PromptAnswerer& Answerer()
{
    static PromptAnswerer answerer;
    return answerer;
}

// Each prompt an answerer took, in the order answered; AfxGetPromptRecord reads them by index and
// AfxClearPromptRecords empties the list.
std::vector<PromptRecord>& Records()
{
    static std::vector<PromptRecord> records;
    return records;
}

// "Text|*.txt|All|*.*|" -> "Text\0*.txt\0All\0*.*\0\0"
std::wstring WindowsFilter(const CString& filter)
{
    std::wstring result(filter.GetString());
    for (auto& ch : result)
        if (ch == L'|') ch = L'\0';
    // Two nulls end the list whether or not the filter ends with a bar: without one they close the
    // last pattern and then the list; with one, the extra null does no harm.
    result.push_back(L'\0');
    result.push_back(L'\0');
    return result;
}

PromptAnswer ShowFileDialog(const PromptRequest& request)
{
    std::wstring buffer(request.fileName.GetString());
    // The name buffer is padded with nulls to 32768 characters and that size goes into nMaxFile,
    // so the dialog can write back long paths; the initial file name is the default entry.
    buffer.resize(32768, L'\0');
    std::wstring filter = WindowsFilter(request.filter);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = request.owner;
    // The converted filter is built even when empty, but it is only passed when the request has
    // one.
    ofn.lpstrFilter = request.filter.IsEmpty() ? nullptr : filter.c_str();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = request.initialFolder.IsEmpty() ? nullptr : request.initialFolder.GetString();
    ofn.lpstrTitle = request.caption.IsEmpty() ? nullptr : request.caption.GetString();
    ofn.lpstrDefExt = request.defaultExt.IsEmpty() ? nullptr : request.defaultExt.GetString();
    ofn.Flags = request.flags | OFN_EXPLORER;
    BOOL ok = request.kind == PromptKind::OpenFile ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
    PromptAnswer answer;
    answer.accepted = ok != FALSE;
    answer.button = ok ? IDOK : IDCANCEL;
    // CString from c_str stops at the first null, so when the dialog writes several null-separated
    // names only the part before the first null is kept.
    if (ok) answer.text = CString(buffer.c_str());
    return answer;
}

int CALLBACK BrowseCallback(HWND hWnd, UINT message, LPARAM, LPARAM data)
{
    // Once the dialog is up, the initial folder string passed as data is selected; TRUE marks it
    // as a path rather than an item list.
    if (message == BFFM_INITIALIZED && data) ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

PromptAnswer ShowFolderDialog(const PromptRequest& request)
{
    BROWSEINFOW info{};
    info.hwndOwner = request.owner;
    info.lpszTitle = request.caption.IsEmpty() ? nullptr : request.caption.GetString();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = BrowseCallback;
    // The pointer into request.initialFolder is used only while SHBrowseForFolderW runs, which
    // returns before request can go away.
    info.lParam = request.initialFolder.IsEmpty() ? 0 : reinterpret_cast<LPARAM>(request.initialFolder.GetString());
    PromptAnswer answer;
    // A null item list means the dialog was cancelled and the answer stays default; a chosen item
    // with no file-system path also stays not accepted, but its list is still freed.
    if (PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH] = {};
        if (::SHGetPathFromIDListW(pidl, path)) {
            answer.accepted = true;
            answer.button = IDOK;
            answer.text = CString(path);
        }
        ::CoTaskMemFree(pidl);
    }
    return answer;
}

} // namespace

// Returns the answerer that was installed before, so a caller can put it back afterwards.
PromptAnswerer AfxSetPromptAnswerer(PromptAnswerer answerer) { return std::exchange(Answerer(), answerer); }

PromptAnswer AfxShowRealPrompt(const PromptRequest& request)
{
    switch (request.kind) {
    case PromptKind::MessageBox: {
        PromptAnswer answer;
        answer.button = ::MessageBoxW(request.owner, request.text, request.caption, request.buttons);
        // Accepted is true only for OK or Yes; the button id is reported whatever it is.
        answer.accepted = answer.button == IDOK || answer.button == IDYES;
        return answer;
    }
    case PromptKind::OpenFile:
    case PromptKind::SaveFile: return ShowFileDialog(request);
    case PromptKind::ChooseFolder: return ShowFolderDialog(request);
    case PromptKind::Custom: break;
    }
    // Custom requests come back as a default answer.
    return PromptAnswer{}; // the host shows its own prompts
}

PromptAnswer AfxPrompt(const PromptRequest& request)
{
    // A copy: the answerer may install another one while it answers.
    if (PromptAnswerer answerer = Answerer(); answerer.answer) {
        PromptAnswer answer;
        // Only when the answerer returns true is the answer marked answered and recorded with a
        // copy of the request; otherwise the real prompt is shown as if no answerer were
        // installed.
        if (answerer.answer(answerer.context, request, answer)) {
            answer.answered = true;
            Records().push_back(PromptRecord{request, answer});
            return answer;
        }
    }
    return AfxShowRealPrompt(request);
}

bool AfxGetPromptRecord(std::size_t index, PromptRecord& record)
{
    // An index past the end leaves record untouched and returns false.
    if (index >= Records().size()) return false;
    record = Records()[index];
    return true;
}

void AfxClearPromptRecords() { Records().clear(); }

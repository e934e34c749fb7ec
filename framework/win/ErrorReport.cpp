// The user's words for exceptions, and the reporter that shows them.
#include "framework/ErrorReport.h"

#include <new>
#include <string>

#include "framework/Exceptions.h"
#include "framework/PromptSeam.h"
#include "framework/TextEncoding.h"

namespace {

AfxErrorReporter& Reporter()
{
    static AfxErrorReporter reporter;
    return reporter;
}

CString Number(std::uint64_t value) { return CString(std::to_wstring(value)); }

// The file an archive error is about, as the start of a sentence.
CString TheFile(const CString& path)
{
    return path.IsEmpty() ? CString(L"A file") : CString(L"The file ") + path;
}

} // namespace

CString AfxDescribeException(const std::exception& e)
{
    if (auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
        if (archive->m_cause == CArchiveException::endOfFile)
            return TheFile(archive->m_strFileName) + L" is damaged or incomplete: its data ends at byte "
                + Number(archive->m_offset) + L".";
        return TheFile(archive->m_strFileName) + L" could not be read or written: " + FromUtf8(e.what()) + L".";
    }
    if (auto* file = dynamic_cast<const CFileException*>(&e)) {
        CString which = file->m_strFileName.IsEmpty() ? CString(L"a file") : CString(L"the file ") + file->m_strFileName;
        return CString(L"Korvo could not use ") + which + L": " + DescribeFileCause(file->m_cause, file->m_lOsError) + L".";
    }
    if (dynamic_cast<const CMemoryException*>(&e) || dynamic_cast<const std::bad_alloc*>(&e))
        return L"Korvo ran out of memory.";
    return CString(L"An unexpected error occurred: ") + FromUtf8(e.what());
}

CString AfxDescribeException(std::exception_ptr e)
{
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return AfxDescribeException(ex);
    } catch (...) {
    }
    return L"An unexpected error occurred.";
}

AfxErrorReporter AfxSetErrorReporter(AfxErrorReporter reporter)
{
    AfxErrorReporter previous = std::move(Reporter());
    Reporter() = std::move(reporter);
    return previous;
}

namespace {

void Show(const CString& text) noexcept
{
    try {
        CString caption(AFX_ERROR_CAPTION);
        if (Reporter()) {
            Reporter()(text, caption);
        } else {
            PromptRequest request;
            request.kind = PromptKind::MessageBox;
            request.text = text;
            request.caption = caption;
            request.buttons = MB_OK | MB_ICONERROR;
            request.owner = ::GetActiveWindow();
            AfxPrompt(request);
        }
    } catch (...) {
        // The reporter itself failed: the last resort cannot fail.
        ::MessageBoxW(nullptr, text, AFX_ERROR_CAPTION, MB_OK | MB_ICONERROR);
    }
}

} // namespace

void AfxReportException(const std::exception& e)
{
    CString text;
    try {
        text = AfxDescribeException(e);
    } catch (...) {
        text = L"Korvo ran out of memory.";
    }
    Show(text);
}

void AfxReportUnknownException() { Show(L"An unexpected error occurred."); }


// The reporter that shows errors: the installed one, else a message box
// through the prompt seam.
#include "framework/ErrorReport.h"

#include "framework/PromptSeam.h"

namespace {

AfxErrorReporter& Reporter()
{
    static AfxErrorReporter reporter;
    return reporter;
}

} // namespace

AfxErrorReporter AfxSetErrorReporter(AfxErrorReporter reporter) { return std::exchange(Reporter(), reporter); }

void AfxReportError(LPCWSTR text) noexcept
{
    try {
        CString message(text);
        CString caption(AFX_ERROR_CAPTION);
        if (AfxErrorReporter reporter = Reporter(); reporter.report) {
            reporter.report(reporter.context, message, caption);
        } else {
            PromptRequest request;
            request.kind = PromptKind::MessageBox;
            request.text = message;
            request.caption = caption;
            request.buttons = MB_OK | MB_ICONERROR;
            request.owner = ::GetActiveWindow();
            AfxPrompt(request);
        }
    } catch (...) {
        // No memory for the request, or the prompt failed: the last resort cannot fail.
        ::MessageBoxW(nullptr, text, AFX_ERROR_CAPTION, MB_OK | MB_ICONERROR);
    }
}

#pragma once
// Turns exceptions into words a user understands and shows them. Every window
// procedure of the framework catches what handlers throw and reports it here,
// so nothing thrown reaches Windows.
#include <exception>
#include <functional>

#include "framework/FrameworkApi.h"
#include "framework/CString.h"

// The caption of every error shown.
#define AFX_ERROR_CAPTION L"Korvo Error"

using AfxErrorReporter = std::function<void(const CString& text, const CString& caption)>;

// Installs the reporter (empty restores the default, a message box through the
// prompt seam); returns the previous one.
FRAMEWORK_API AfxErrorReporter AfxSetErrorReporter(AfxErrorReporter reporter);

// The user's words for an exception.
FRAMEWORK_API CString AfxDescribeException(const std::exception& e);
FRAMEWORK_API CString AfxDescribeException(std::exception_ptr e);

FRAMEWORK_API void AfxReportException(const std::exception& e);
FRAMEWORK_API void AfxReportUnknownException();
// Reports the exception being handled (call inside a catch block); never throws.
// Inline on purpose: every module links its own C++ runtime, and only the
// runtime of the module that caught the exception can rethrow it.
inline void AfxReportCurrentException() noexcept
{
    try {
        throw;
    } catch (const std::exception& e) {
        AfxReportException(e);
    } catch (...) {
        AfxReportUnknownException();
    }
}

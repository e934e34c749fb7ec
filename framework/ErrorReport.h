#pragma once
// Turns exceptions into words a user understands and shows them. Every window
// procedure of the framework catches what handlers throw and reports it here,
// so nothing thrown reaches Windows.
//
// Every module links its own C++ runtime, so no exception and no object of
// the C++ library crosses into KorvoFramework.dll: an exception is described
// in the module that caught it (AfxDescribeException is part of the static
// core), and only its words reach the DLL.
#include <exception>
#include <functional>
#include <utility>

#include "framework/FrameworkApi.h"
#include "framework/CString.h"
#include "framework/Exceptions.h"

// The caption of every error shown.
#define AFX_ERROR_CAPTION L"Korvo Error"

// Where reports go: a plain function and the context it was installed with.
struct AfxErrorReporter {
    void (*report)(void* context, const CString& text, const CString& caption) noexcept = nullptr;
    void* context = nullptr;
};

// Installs the reporter (an empty one restores the default, a message box
// through the prompt seam); returns the previous one.
FRAMEWORK_API AfxErrorReporter AfxSetErrorReporter(AfxErrorReporter reporter);

// Shows an error's text under AFX_ERROR_CAPTION through the reporter; never throws.
FRAMEWORK_API void AfxReportError(LPCWSTR text) noexcept;

// Hands the words for e to use(LPCWSTR), which must not throw; never throws.
template <typename Use>
inline void AfxUseExceptionText(const std::exception& e, Use use) noexcept
{
    try {
        use(AfxDescribeException(e));
    } catch (...) {
        use(L"Korvo ran out of memory."); // no memory left for the words
    }
}

// Hands the words for the exception being handled (call inside a catch
// block) to use(LPCWSTR), which must not throw; never throws. Inline on
// purpose: only the runtime of the module that caught the exception can
// rethrow it.
template <typename Use>
inline void AfxUseCurrentExceptionText(Use use) noexcept
{
    try {
        throw;
    } catch (const std::exception& e) {
        AfxUseExceptionText(e, use);
    } catch (...) {
        use(L"An unexpected error occurred.");
    }
}

inline void AfxReportException(const std::exception& e) noexcept { AfxUseExceptionText(e, AfxReportError); }

// Reports the exception being handled (call inside a catch block); never throws.
inline void AfxReportCurrentException() noexcept { AfxUseCurrentExceptionText(AfxReportError); }

// Installs a callable of the caller's module (a lambda, a std::function) as
// the reporter while it lives, and puts the previous reporter back when it
// goes. The callable stays in the caller's module: the DLL holds only a plain
// function and this object's address.
class AfxScopedErrorReporter {
public:
    using Function = std::function<void(const CString& text, const CString& caption)>;

    explicit AfxScopedErrorReporter(Function function)
        : m_function(std::move(function)), m_previous(AfxSetErrorReporter({&Report, this}))
    {
    }
    ~AfxScopedErrorReporter() { AfxSetErrorReporter(m_previous); }
    AfxScopedErrorReporter(const AfxScopedErrorReporter&) = delete;
    AfxScopedErrorReporter& operator=(const AfxScopedErrorReporter&) = delete;

private:
    static void Report(void* context, const CString& text, const CString& caption) noexcept
    {
        try {
            static_cast<AfxScopedErrorReporter*>(context)->m_function(text, caption);
        } catch (...) {
            // The reporter itself failed: the last resort cannot fail.
            ::MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONERROR);
        }
    }

    Function m_function;
    AfxErrorReporter m_previous;
};

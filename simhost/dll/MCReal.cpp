// The host's real-number edit value and its dialog data exchange.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "hostapi/HostDialogs.h"

MCReal::MCReal() : MCReal(0.0, -DBL_MAX, DBL_MAX, 4) {}

MCReal::MCReal(double value, double lower, double upper, short precision)
    : m_value(value), m_lower(lower), m_upper(upper), m_precision(0), m_prevValue(value)
{
    SetPrecision(precision);
}

void MCReal::SetLimits(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
}

void MCReal::SetPrecision(short precision)
{
    // More places than a double holds would only show noise.
    m_precision = std::clamp<short>(precision, 0, 15);
}

CString MCReal::Format() const
{
    try {
        if (!std::isfinite(m_value)) return CString(std::isnan(m_value) ? L"nan" : (m_value < 0 ? L"-inf" : L"inf"));
        // Large enough for DBL_MAX in fixed point with 15 places.
        wchar_t buffer[400];
        int written = std::swprintf(buffer, std::size(buffer), L"%.*f", static_cast<int>(m_precision), m_value);
        if (written < 0) return CString();
        // "-0.000" reads as a mistake; show 0 without its sign.
        std::wstring text(buffer, static_cast<size_t>(written));
        if (text.front() == L'-' && text.find_first_not_of(L"-0.") == std::wstring::npos) text.erase(0, 1);
        return CString(text.c_str());
    } catch (...) {
        return CString();
    }
}

bool MCReal::Parse(const CString& text, double& value)
{
    const wchar_t* begin = text.GetString();
    while (*begin == L' ' || *begin == L'\t') ++begin;
    if (*begin == L'\0') return false;
    wchar_t* end = nullptr;
    double parsed = std::wcstod(begin, &end);
    if (end == begin) return false;
    while (*end == L' ' || *end == L'\t') ++end;
    if (*end != L'\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

void DDX_ProcessEditReal(CDataExchange* pDX, int nIDC, MCReal& value)
{
    // A missing control, or an exchange that has failed already: nothing to do.
    HWND edit = pDX->PrepareEditCtrl(nIDC);
    if (!edit) return;
    try {
        if (!pDX->m_bSaveAndValidate) {
            ::SetWindowTextW(edit, value.Format());
            return;
        }
        int length = ::GetWindowTextLengthW(edit);
        std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
        int copied = ::GetWindowTextW(edit, buffer.data(), length + 1);
        CString typed(buffer.c_str(), copied);

        value.m_prevValue = value.m_value;
        double parsed = 0.0;
        bool showAgain = true;
        if (MCReal::Parse(typed, parsed)) {
            double kept =
                std::clamp(parsed, std::min(value.m_lower, value.m_upper), std::max(value.m_lower, value.m_upper));
            showAgain = kept != parsed;
            value.m_value = kept;
        }
        if (showAgain) ::SetWindowTextW(edit, value.Format());
    } catch (...) {
        // Out of memory: the value stays as it was.
    }
}

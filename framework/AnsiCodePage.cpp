#include "framework/TextEncoding.h"

#ifdef _WIN32
#include <windows.h>

CString FromAnsi(std::string_view bytes)
{
    if (bytes.empty()) return CString();
    int size = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    CString out;
    PXSTR buffer = out.GetBuffer(length);
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, buffer, length);
    out.ReleaseBuffer(length);
    return out;
}

#else

namespace {
// Windows-1252 bytes 0x80 to 0x9F; the five unassigned bytes map to the C1
// control of the same value, as Windows maps them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

CString FromAnsi(std::string_view bytes)
{
    CString::StringType out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        out += (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return CString(std::move(out));
}

#endif

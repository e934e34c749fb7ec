#include "tools/smk/CommandLine.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

void AppendEncoded(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string ToWtf8(const CString& text)
{
    std::string out;
    auto units = text.View();
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = static_cast<char16_t>(units[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            char32_t low = static_cast<char16_t>(units[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendEncoded(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendEncoded(out, unit);  // a lone surrogate takes the three-byte form
    }
    return out;
}

CString FromWtf8(std::string_view text)
{
    CString::StringType out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> std::max(extra, 0));
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || cp < smallest[extra] || cp > 0x10FFFF) {
            out += static_cast<XCHAR>(0xFFFD);
            ++i;
            continue;
        }
        if (cp < 0x10000) {
            out += static_cast<XCHAR>(cp);
        } else {
            out += static_cast<XCHAR>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<XCHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return CString(std::move(out));
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(ToWtf8(CString(wide[i])));
    LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

std::filesystem::path PathFromArgument(const std::string& argument)
{
#ifdef _WIN32
    return std::filesystem::path(FromWtf8(argument).Str());
#else
    return std::filesystem::path(argument);
#endif
}

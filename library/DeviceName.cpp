#include "library/DeviceName.h"

#include <array>
#include <string_view>

namespace {

// Whether text is upper, an upper-case ASCII word, without regard to ASCII letter case.
bool EqualsFolded(CString::ViewType text, std::string_view upper)
{
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto unit = static_cast<unsigned>(text[i]);
        if (unit >= 'a' && unit <= 'z') unit -= 'a' - 'A';
        if (unit != static_cast<unsigned char>(upper[i])) return false;
    }
    return true;
}

} // namespace

bool IsWindowsDeviceName(const CString& fileName)
{
    CString::ViewType name = fileName.View();
    // Windows looks at the name before the first dot, with trailing blanks
    // removed; leading blanks are dropped too, to be safe rather than sorry.
    name = name.substr(0, name.find(XCHAR('.')));
    while (!name.empty() && name.front() == XCHAR(' ')) name.remove_prefix(1);
    while (!name.empty() && name.back() == XCHAR(' ')) name.remove_suffix(1);

    static constexpr std::array<std::string_view, 6> kNamed = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kNamed)
        if (EqualsFolded(name, device)) return true;
    // COM0 to COM9 and LPT0 to LPT9; Windows takes the superscripts 1, 2 and 3 as digits there.
    if (name.size() != 4) return false;
    const auto digit = static_cast<unsigned>(name[3]);
    if ((digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3)
        return EqualsFolded(name.substr(0, 3), "COM") || EqualsFolded(name.substr(0, 3), "LPT");
    return false;
}

// The checks on windows, message boxes and files: check-text, check-enabled,
// check-visible, check-hscroll, check-checked, check-image, check-title,
// check-list, check-selected, check-focus, check-command-enabled,
// check-tooltip, check-message, check-no-message, check-exists,
// check-missing, check-written.
#include <algorithm>
#include <filesystem>

#include "framework/AfxImages.h"
#include "simhost/exe/DialogWindows.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"

#include <commctrl.h>

namespace simhost {

namespace {

using scenario::Command;

// session.Control gives null when the control is not found, and then no check is made here. The
// text must match exactly, case included, after the argument is widened from UTF-8.
void CheckText(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        std::wstring actual = WindowText(control);
        std::wstring expected = Widen(c.Arg(1));
        session.Check(actual == expected, "the text of control " + c.Arg(0) + " to be " + Quote(expected),
                      "it is " + Quote(actual));
    }
}

// A state of the control against the command's yes|no.
void CheckState(ScenarioSession& session, const Command& c, bool actual, const std::string& actualWord,
                const char* yesWord, const char* noWord)
{
    // Argument 1 must be yes or no. yesWord and noWord describe the state expected, and actualWord
    // the state found.
    bool wanted = *scenario::ParseYesNo(c.Arg(1));
    session.Check(actual == wanted, "control " + c.Arg(0) + " to be " + (wanted ? yesWord : noWord),
                  "it is " + actualWord);
}

void CheckEnabled(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        bool enabled = IsWindowEnabled(control);
        CheckState(session, c, enabled, enabled ? "enabled" : "disabled", "enabled", "disabled");
    }
}

void CheckVisible(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        // IsWindowVisible is false when any parent is hidden, so a control on a hidden page counts
        // as hidden.
        bool visible = IsWindowVisible(control);
        CheckState(session, c, visible, visible ? "visible" : "hidden", "visible", "hidden");
    }
}

// Whether the control can scroll sideways: it shows a horizontal scroll bar
// with more to show than fits.
void CheckHorizontalScroll(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        const bool shown = (GetWindowLongW(control, GWL_STYLE) & WS_HSCROLL) != 0;
        // The range nMin..nMax holds nMax - nMin + 1 units. With nMin 0 and nMax 99, a page of 100
        // does not scroll, but a page of 50 does. Without WS_HSCROLL the bar info is not read at
        // all.
        const bool scrolls =
            shown && GetScrollInfo(control, SB_HORZ, &info) && info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
        CheckState(session, c, scrolls, scrolls ? "scrollable sideways" : "not scrollable sideways",
                   "scrollable sideways", "not scrollable sideways");
    }
}

void CheckChecked(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        LRESULT state = SendMessageW(control, BM_GETCHECK, 0, 0);
        // An indeterminate box counts as not checked, but the report names it by its own word.
        CheckState(session, c, state == BST_CHECKED,
                   state == BST_CHECKED             ? "checked"
                       : state == BST_INDETERMINATE ? "indeterminate"
                                                    : "unchecked",
                   "checked", "unchecked");
    }
}

// The bitmap a picture control or a button shows; null when none.
HBITMAP ShownBitmap(HWND control)
{
    // Buttons are asked with BM_GETIMAGE and every other class with STM_GETIMAGE. Both take
    // IMAGE_BITMAP in wParam.
    const bool button = _wcsicmp(ClassName(control).c_str(), L"Button") == 0;
    return reinterpret_cast<HBITMAP>(SendMessageW(control, button ? BM_GETIMAGE : STM_GETIMAGE, IMAGE_BITMAP, 0));
}

// A bitmap's pixels as 0x00RRGGBB, top row first (the alpha channel left out);
// empty when they cannot be read.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, SIZE& size)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return {};
    size = {info.bmWidth, info.bmHeight};
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for rows from the top down, the same order ReadPng uses.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
    HDC screen = GetDC(nullptr);
    // The screen DC only serves as the reference for the conversion. Unless every row is copied,
    // the result is empty.
    int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != info.bmHeight) return {};
    // The spare byte can hold alpha. Clearing it lets a bitmap with alpha compare equal to one
    // without.
    for (auto& pixel : pixels) pixel &= 0x00FFFFFFu;
    return pixels;
}

// check-image ID PNG-ID: the control shows exactly that PNG of the running
// plug-in's resource module (chooks\Korvo\<plug-in>Res.dll).
void CheckImageIs(ScenarioSession& session, const Command& c, HWND control)
{
    // A plug-in named "Foo" gives "FooRes.dll". GetModuleHandleW finds only a module already
    // loaded in this process; it loads nothing.
    const std::wstring moduleName = Widen(session.report.plugin) + L"Res.dll";
    HMODULE module = GetModuleHandleW(moduleName.c_str());
    if (!module)
        return session.Fail("expected the resource module " + Narrow(moduleName) + " to be loaded, but it is not");
    CPngImage png;
    // Argument 1 is taken as the numeric resource ID of the PNG.
    if (!png.Load(static_cast<UINT>(*scenario::ParseInteger(c.Arg(1))), module))
        return session.Fail("expected " + Narrow(moduleName) + " to hold PNG image " + c.Arg(1) + ", but it does not");
    SIZE wantedSize{}, shownSize{};
    const auto wanted = PixelsOf(static_cast<HBITMAP>(png.GetSafeHandle()), wantedSize);
    const auto shown = PixelsOf(ShownBitmap(control), shownSize);
    std::string actual = "it shows no picture";
    // The failure text tells a same-size picture with other pixels apart from a picture of another
    // size.
    if (!shown.empty())
        actual = "it shows a picture of " + std::to_string(shownSize.cx) + " x " + std::to_string(shownSize.cy) +
            " pixels that " +
            (shownSize.cx == wantedSize.cx && shownSize.cy == wantedSize.cy ? "differs" : "has another size");
    // The check fails whenever the PNG's pixels cannot be read, even if the control shows nothing
    // either.
    session.Check(!wanted.empty() && shown == wanted, "control " + c.Arg(0) + " to show PNG image " + c.Arg(1), actual);
}

void CheckImage(ScenarioSession& session, const Command& c)
{
    HWND control = session.Control(c);
    if (!control) return;
    // ParseYesNo gives no value for anything but yes or no. A number there is taken as a PNG
    // resource ID and compared pixel by pixel.
    if (!scenario::ParseYesNo(c.Arg(1))) return CheckImageIs(session, c, control);
    bool wanted = *scenario::ParseYesNo(c.Arg(1));
    // Only a bitmap counts; a control showing an icon is reported as showing none.
    bool actual = ShownBitmap(control) != nullptr;
    session.Check(actual == wanted, "control " + c.Arg(0) + (wanted ? " to show a picture" : " to show no picture"),
                  actual ? "it shows one" : "it shows none");
}

void CheckTitle(ScenarioSession& session, const Command& c)
{
    if (HWND dialog = session.Dialog()) {
        std::wstring actual = WindowText(dialog);
        std::wstring expected = Widen(c.Arg(0));
        // An optional second argument, prefix or suffix, changes the match. Any other word, or
        // none, means the whole title must match.
        const std::string mode = c.args.size() > 1 ? c.Arg(1) : "";
        bool held = actual == expected;
        std::string what = "the dialog's title to be ";
        if (mode == "prefix") {
            held = actual.starts_with(expected);
            what = "the dialog's title to start with ";
        } else if (mode == "suffix") {
            held = actual.ends_with(expected);
            what = "the dialog's title to end with ";
        }
        session.Check(held, what + Quote(expected), "it is " + Quote(actual));
    }
}

// The dialog's tool bar that has a button for the command; null when none has.
HWND ToolBarWith(HWND dialog, int id)
{
    // Only direct children of the dialog are searched. TB_COMMANDTOINDEX gives -1 when no button
    // carries the ID.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (_wcsicmp(ClassName(child).c_str(), TOOLBARCLASSNAMEW) == 0 &&
            SendMessageW(child, TB_COMMANDTOINDEX, id, 0) >= 0)
            return child;
    return nullptr;
}

void CheckCommandEnabled(ScenarioSession& session, const Command& c)
{
    HWND dialog = session.Dialog();
    if (!dialog) return;
    HWND toolBar = ToolBarWith(dialog, ControlId(c));
    if (!toolBar)
        return session.Fail("expected a tool bar of the dialog to have command " + c.Arg(0) + ", but none has");
    // The same command ID that found the tool bar picks the button here.
    bool enabled = SendMessageW(toolBar, TB_ISBUTTONENABLED, ControlId(c), 0) != 0;
    bool wanted = *scenario::ParseYesNo(c.Arg(1));
    session.Check(enabled == wanted, "tool bar command " + c.Arg(0) + " to be " + (wanted ? "enabled" : "disabled"),
                  std::string("it is ") + (enabled ? "enabled" : "disabled"));
}

// The tool tip window of this thread that is owned by owner and has the tool.
HWND ToolTipWith(HWND owner, TTTOOLINFOW& tool)
{
    struct Search {
        HWND owner;
        TTTOOLINFOW* tool;
        HWND found;
    } search{owner, &tool, nullptr};
    // EnumThreadWindows visits the top-level windows of this thread. Tool tips are such windows,
    // owned by the window whose tools they show. Returning FALSE stops at the first match.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (_wcsicmp(ClassName(window).c_str(), TOOLTIPS_CLASSW) != 0 || GetWindow(window, GW_OWNER) != s->owner)
                return TRUE;
            // TTM_GETTOOLINFOW succeeds only when a tool with this hwnd and uId is registered. It
            // fills the caller's struct, which TTM_GETTEXTW then reuses.
            if (!SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(s->tool))) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text a tool tip shows for a tool bar command or a control of the
// dialog, asked of the tool tip as it asks when it comes up.
void CheckToolTip(ScenarioSession& session, const Command& c)
{
    HWND dialog = session.Dialog();
    if (!dialog) return;
    const int id = ControlId(c);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    HWND toolTip = nullptr;
    // A tool bar's buttons are tools of the tool bar's own tool tip, keyed by command ID. A dialog
    // control is looked for as a tool of the dialog, keyed by the control's handle.
    if (HWND toolBar = ToolBarWith(dialog, id)) {
        toolTip = reinterpret_cast<HWND>(SendMessageW(toolBar, TB_GETTOOLTIPS, 0, 0));
        tool.hwnd = toolBar;
        tool.uId = static_cast<UINT_PTR>(id);
    } else {
        HWND control = session.Control(c);
        if (!control) return;
        tool.hwnd = dialog;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        toolTip = ToolTipWith(dialog, tool);
    }
    if (!toolTip)
        return session.Fail("expected control or command " + c.Arg(0) + " to have a tool tip, but it has none");
    wchar_t text[1024] = {}; // the tool tip's own limit for a text
    tool.lpszText = text;
    // The buffer size goes in wParam. A tool whose text comes by callback makes the tool tip ask
    // its owner, as it does when shown.
    SendMessageW(toolTip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    const std::wstring expected = Widen(c.Arg(1));
    session.Check(expected == text, "the tool tip of " + c.Arg(0) + " to say " + Quote(expected),
                  "it says " + Quote(std::wstring(text)));
}

// The list control the command names, of a kind that has rows; else a failure (nullptr).
HWND ListControl(ScenarioSession& session, const Command& c, ListKind& kind)
{
    HWND control = session.Control(c);
    if (!control) return nullptr;
    // ListKind::None marks a control that is not a list box, list view or combo box.
    kind = KindOfList(control);
    if (kind != ListKind::None) return control;
    // The failure is recorded here; callers see only null and skip their check.
    session.Fail("expected control " + c.Arg(0) + " to be a list box, list view or combo box, but it is a " +
                 Narrow(ClassName(control)));
    return nullptr;
}

void CheckList(ScenarioSession& session, const Command& c)
{
    ListKind kind = ListKind::None;
    if (HWND control = ListControl(session, c, kind)) {
        std::vector<std::wstring> expected;
        // Every argument after the ID is one expected row. With none, the list is expected to be
        // empty.
        for (size_t i = 1; i < c.args.size(); ++i) expected.push_back(Widen(c.Arg(i)));
        auto actual = ListItems(control, kind);
        // Rows must match in count, order and text.
        session.Check(actual == expected, "control " + c.Arg(0) + " to list " + ListText(expected),
                      "it lists " + ListText(actual));
    }
}

void CheckSelected(ScenarioSession& session, const Command& c)
{
    ListKind kind = ListKind::None;
    if (HWND control = ListControl(session, c, kind)) {
        // A negative index means no row is expected to be selected, and it is described as "no
        // row".
        int expected = static_cast<int>(*scenario::ParseInteger(c.Arg(1)));
        int actual = SelectedIndex(control, kind);
        auto describe = [](int index) { return index < 0 ? std::string("no row") : "row " + std::to_string(index); };
        session.Check(actual == expected, "control " + c.Arg(0) + " to have " + describe(expected) + " selected",
                      "it has " + describe(actual) + " selected");
    }
}

void CheckFocus(ScenarioSession& session, const Command& c)
{
    if (HWND control = session.Control(c)) {
        HWND focus = GetFocus();
        // Focus on a child counts too, such as the edit box inside a combo box.
        bool held = focus && (focus == control || IsChild(control, focus));
        std::string actual = "the focus is on nothing";
        if (focus) {
            int focusId = GetDlgCtrlID(focus);
            actual = "the focus is on " +
                (IsDialogWindow(focus) ? std::string("the dialog") : "control " + std::to_string(focusId)) + " (" +
                Narrow(ClassName(focus)) + ")";
        }
        session.Check(held, "the focus to be on control " + c.Arg(0), actual);
    }
}

// The texts of the message boxes shown since the last message check.
std::vector<std::wstring> UncheckedMessages(const ScenarioSession& session)
{
    std::vector<std::wstring> shown;
    const auto& messages = session.report.messages;
    // checkedMessages is the index of the first message no check has used yet.
    for (size_t i = session.checkedMessages; i < messages.size(); ++i) shown.push_back(Widen(messages[i].text));
    return shown;
}

void CheckMessage(ScenarioSession& session, const Command& c)
{
    const std::string& expected = c.Arg(0);
    const auto& messages = session.report.messages;
    // The search starts after the last message used. A match uses it and every message before it:
    // with A, B, C shown and none checked, checking B sets checkedMessages to 2, and a later check
    // for A then fails.
    auto found = std::find_if(messages.begin() + static_cast<std::ptrdiff_t>(session.checkedMessages), messages.end(),
                              [&](const scenario::MessageRecord& m) { return m.text == expected; });
    if (found != messages.end()) {
        session.checkedMessages = static_cast<size_t>(found - messages.begin()) + 1;
        // A found message is recorded as a passed check directly.
        session.report.Pass();
        return;
    }
    auto shown = UncheckedMessages(session);
    session.Fail("expected a message box saying " + Quote(expected) + ", but " +
                 (shown.empty() ? std::string("none was shown") : "the message boxes said " + ListText(shown)));
}

void CheckNoMessage(ScenarioSession& session, const Command&)
{
    auto shown = UncheckedMessages(session);
    // Every message shown so far is used up, whether this check passes or fails, so a later check
    // sees only newer ones.
    session.checkedMessages = session.report.messages.size();
    session.Check(shown.empty(), "no message box", "the message boxes said " + ListText(shown));
}

void CheckExistence(ScenarioSession& session, const Command& c, bool wanted)
{
    std::wstring path = session.Path(c.Arg(0));
    // Any attributes count as existing, so a folder passes as well as a file.
    bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    session.Check(exists == wanted, Quote(path) + (wanted ? " to exist" : " not to exist"),
                  exists ? "it exists" : "it does not exist");
}

void CheckExists(ScenarioSession& session, const Command& c) { CheckExistence(session, c, true); }

void CheckMissing(ScenarioSession& session, const Command& c) { CheckExistence(session, c, false); }

void CheckWritten(ScenarioSession& session, const Command& c)
{
    std::wstring path = session.Path(c.Arg(0));
    // With no folder watched, no write could have been seen, so the check fails early.
    if (session.watch.Folders().empty())
        return session.Fail("expected " + Quote(path) + " to be written, but no folder is watched (watch-folder)");
    auto changes = session.watch.Changes();
    std::filesystem::path wanted = std::filesystem::path(path).lexically_normal();
    bool written = std::any_of(changes.begin(), changes.end(), [&](const std::string& file) {
        // The watched names are UTF-8 bytes. Copying them into a u8string makes path decode them
        // as UTF-8 instead of the ANSI code page.
        std::u8string name(file.begin(), file.end());
        // Both sides are normalised and compared without case, so "C:\out\.\a.png" matches
        // "c:\OUT\a.png".
        return _wcsicmp(std::filesystem::path(name).lexically_normal().c_str(), wanted.c_str()) == 0;
    });
    std::vector<std::wstring> names;
    for (const auto& file : changes) names.push_back(Widen(file));
    // The failure message lists every file written, not only those near the wanted name.
    session.Check(written, Quote(path) + " to be written during the run", "the files written are " + ListText(names));
}

const CommandEntry kCommands[] = {
    {"check-text", CheckText},
    {"check-enabled", CheckEnabled},
    {"check-visible", CheckVisible},
    {"check-hscroll", CheckHorizontalScroll},
    {"check-checked", CheckChecked},
    {"check-image", CheckImage},
    {"check-title", CheckTitle},
    {"check-list", CheckList},
    {"check-selected", CheckSelected},
    {"check-focus", CheckFocus},
    {"check-command-enabled", CheckCommandEnabled},
    {"check-tooltip", CheckToolTip},
    {"check-message", CheckMessage},
    {"check-no-message", CheckNoMessage},
    {"check-exists", CheckExists},
    {"check-missing", CheckMissing},
    {"check-written", CheckWritten},
};

} // namespace

std::span<const CommandEntry> WindowCheckCommands() { return kCommands; }

} // namespace simhost

// The interactive side of the host's part operations: choosing geometry,
// picking a point, choosing a part file to open and the "DynamicXform"
// command. Each asks through the framework's prompt seam (a custom prompt
// with a tag), so that a scenario answers it and the answer is recorded. The
// simulated host has no interactive picking in its graphics window: without a
// scenario, geometry selection, point picking and "DynamicXform" say so in a
// message box and end as cancelled; opening a part shows the real file dialog.
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/PromptSeam.h"
#include "hostapi/HostUi.h"
#include "simhost/HostPartControl.h"
#include "simhost/part/HostPart.h"

namespace {

constexpr const wchar_t* kCaption = L"Simulated host";

// The words of an answer's text.
std::vector<std::wstring> Words(const CString& text)
{
    std::wistringstream in(std::wstring(text.GetString()));
    std::vector<std::wstring> words;
    std::wstring word;
    while (in >> word) words.push_back(word);
    return words;
}

std::optional<double> Number(const std::wstring& word)
{
    try {
        size_t used = 0;
        double value = std::stod(word, &used);
        if (used != word.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<long long> Integer(const std::wstring& word)
{
    try {
        size_t used = 0;
        long long value = std::stoll(word, &used, 10);
        if (used != word.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// Three numbers "X Y Z", or nothing.
std::optional<p_3d> Point(const std::vector<std::wstring>& words)
{
    if (words.size() != 3) return std::nullopt;
    auto x = Number(words[0]), y = Number(words[1]), z = Number(words[2]);
    if (!x || !y || !z) return std::nullopt;
    return p_3d{*x, *y, *z};
}

// Asks the custom prompt with the tag. Nothing when cancelled; without an
// answerer (no scenario) the user is told that the simulated host cannot do
// it interactively, and it counts as cancelled.
std::optional<CString> Ask(const wchar_t* tag, const CString& text, const wchar_t* what)
{
    PromptRequest request;
    request.kind = PromptKind::Custom;
    request.tag = tag;
    request.caption = kCaption;
    request.text = text;
    PromptAnswer answer = AfxPrompt(request);
    if (!answer.answered) {
        message_box((std::wstring(what) + L" is not interactive in the simulated host; it was cancelled.").c_str(),
                    kCaption, nullptr);
        return std::nullopt;
    }
    if (!answer.accepted) return std::nullopt;
    return answer.text;
}

// "levels N ..." (the entities on those levels, in database order) or
// "entities I ..." (positions in database order, as given).
std::optional<std::vector<std::size_t>> ChooseEntities(const Part& part, const CString& prompt) noexcept
{
    try {
        auto text = Ask(L"select-geometry", prompt, L"Selecting geometry");
        if (!text) return std::nullopt;
        auto words = Words(*text);
        std::vector<std::size_t> chosen;
        if (words.empty()) return chosen;
        std::vector<long long> numbers;
        for (size_t i = 1; i < words.size(); ++i) {
            auto n = Integer(words[i]);
            if (!n) return std::nullopt;
            numbers.push_back(*n);
        }
        if (words[0] == L"levels") {
            for (std::size_t i = 0; i < part.Size(); ++i)
                for (long long level : numbers)
                    if (part.At(i).level == level) {
                        chosen.push_back(i);
                        break;
                    }
        } else if (words[0] == L"entities") {
            for (long long position : numbers)
                if (position >= 0 && static_cast<unsigned long long>(position) < part.Size())
                    chosen.push_back(static_cast<std::size_t>(position));
        } else {
            return std::nullopt;
        }
        return chosen;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<p_3d> PickPoint(const Part&, const CString& prompt) noexcept
{
    try {
        auto text = Ask(L"pick-point", prompt, L"Picking a point");
        if (!text) return std::nullopt;
        return Point(Words(*text));
    } catch (...) {
        return std::nullopt;
    }
}

// "DynamicXform": the user drags the selection; the answer is the move
// "DX DY DZ" in world coordinates, applied as one undo step.
bool RunCommand(Part& part, const CommandRecord& record) noexcept
{
    try {
        if (record.command != CString(L"DynamicXform")) return false;
        auto text = Ask(L"dynamic-xform", CString(L"Move the selected geometry"), L"The dynamic transform");
        if (!text) return false;
        auto move = Point(Words(*text));
        if (!move) return false;
        const short view = part.GetActivePlane(PLANE_GVIEW).ViewNo();
        part.TranslateSelected(p_3d{}, *move, 1, view > 0 ? view : VIEW_TOP);
        ++part.rebuildCount;
        return true;
    } catch (...) {
        return false;
    }
}

// Installs the answerers as simhost.dll is loaded.
struct InstallAnswerers {
    InstallAnswerers()
    {
        SetEntityChooser(ChooseEntities);
        SetPointPicker(PickPoint);
        SetCommandRunner(RunCommand);
    }
} g_installAnswerers;

} // namespace

void clearprompt()
{
    // The simulated host has no prompt area.
}

void clear_repaint_pts()
{
    // Points picked with point_proc are not drawn, so none remain to clear.
}

int OpenFile(CString& path, CWnd* owner, bool /*reserved*/)
{
    try {
        PromptRequest request;
        request.kind = PromptKind::OpenFile;
        request.tag = L"open-part";
        request.caption = L"Open part";
        request.initialFolder = path;
        request.filter = CString(L"Part files (*") + mc_suffix + L")|*" + mc_suffix + L"|All files (*.*)|*.*|";
        request.defaultExt = CString(mc_suffix + 1);
        request.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        request.owner = owner ? owner->GetSafeHwnd() : nullptr;
        PromptAnswer answer = AfxPrompt(request);
        if (!answer.accepted || answer.text.IsEmpty()) return 0;
        char error[256] = {};
        if (!HostLoadPart(answer.text.GetString(), error, sizeof error)) {
            std::wstring message = L"Cannot open the part file " + std::wstring(answer.text.GetString()) + L": " +
                std::wstring(error, error + std::strlen(error));
            message_box(message.c_str(), kCaption, owner);
            return 0;
        }
        path = answer.text;
        return 1;
    } catch (...) {
        return 0;
    }
}

// Prompts: `answer` queues the answer for the next prompt of its kind, and
// AnswerPrompt gives the queued answers to the prompts the plug-in or the
// host shows (through the framework's prompt seam), recording each in the
// report; check-prompt checks what a file prompt proposed.
#include <algorithm>
#include <utility>
#include <vector>

#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

using scenario::AnswerKind;
using scenario::Command;
using scenario::QueuedAnswer;

void Answer(ScenarioSession& session, const Command& c)
{
    QueuedAnswer answer;
    answer.where = c.Where();
    const bool cancel = c.Arg(1) == "cancel" && !c.args[1].quoted;
    if (auto kind = scenario::AnswerKindFromName(c.Arg(0))) {
        answer.kind = *kind;
        if (answer.kind == AnswerKind::Prompt) {
            answer.tag = c.Arg(1);
            answer.value = c.Arg(2);
        } else if (answer.kind != AnswerKind::MessageBox && cancel) {
            answer.cancel = true;
        } else {
            answer.value = c.Arg(1);
        }
    } else {
        // The host's own prompts on the part: select-geometry, pick-point,
        // open-part, dynamic-xform; the answer is the rest of the line.
        answer.kind = AnswerKind::Prompt;
        answer.tag = c.Arg(0);
        if (c.args.size() == 2 && cancel) {
            answer.cancel = true;
        } else {
            for (size_t i = 1; i < c.args.size(); ++i) answer.value += (i > 1 ? " " : "") + c.Arg(i);
        }
    }
    session.answers.Push(answer);
}

// A message box: the queued button, which the box must have.
PromptAnswer AnswerMessageBox(ScenarioSession& session, const PromptRequest& request, const std::string& caption,
                              const std::string& text)
{
    PromptAnswer answer;
    answer.answered = true;
    UINT type = request.buttons & MB_TYPEMASK;
    std::vector<std::pair<std::string, int>> buttons;
    switch (type) {
    case MB_OKCANCEL: buttons = {{"ok", IDOK}, {"cancel", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{"abort", IDABORT}, {"retry", IDRETRY}, {"ignore", IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}}; break;
    case MB_YESNO: buttons = {{"yes", IDYES}, {"no", IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{"retry", IDRETRY}, {"cancel", IDCANCEL}}; break;
    default: buttons = {{"ok", IDOK}}; break;
    }
    std::string given;
    if (auto queued = session.answers.Take(AnswerKind::MessageBox)) {
        given = queued->value;
        auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.first == given; });
        if (it == buttons.end()) {
            std::string names;
            for (const auto& b : buttons) names += (names.empty() ? "" : ", ") + b.first;
            session.Fail("expected the message box " + Quote(text) + " to have a " + given + " button (answer at " +
                         queued->where + "), but it has " + names);
            it = buttons.end() - 1;
            given = it->first;
        }
        answer.button = it->second;
    } else {
        session.Fail("unexpected prompt: " + caption + ": " + text);
        // Cancel, else No, else the only button.
        auto pick = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.first == "cancel"; });
        if (pick == buttons.end())
            pick = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.first == "no"; });
        if (pick == buttons.end()) pick = buttons.begin();
        answer.button = pick->second;
        given = pick->first + " (unexpected)";
    }
    answer.accepted = answer.button == IDOK || answer.button == IDYES;
    session.report.messages.push_back({text, caption, given});
    return answer;
}

// A file, folder or host prompt: the queued path or text, or cancel.
PromptAnswer AnswerTextPrompt(ScenarioSession& session, const PromptRequest& request, const std::string& caption,
                              const std::string& text)
{
    PromptAnswer answer;
    answer.answered = true;
    AnswerKind kind = AnswerKind::Prompt;
    switch (request.kind) {
    case PromptKind::OpenFile: kind = AnswerKind::OpenFile; break;
    case PromptKind::SaveFile: kind = AnswerKind::SaveFile; break;
    case PromptKind::ChooseFolder: kind = AnswerKind::Folder; break;
    default: kind = AnswerKind::Prompt; break;
    }
    std::string tag = Narrow(request.tag.GetString());
    std::string given;
    std::optional<QueuedAnswer> queued;
    // The host's part chooser is a file prompt with a tag: `answer open-part`
    // answers it, else `answer open-file`.
    if (kind == AnswerKind::OpenFile && !tag.empty()) {
        queued = session.answers.Take(AnswerKind::Prompt, tag);
        if (queued) kind = AnswerKind::Prompt;
    }
    if (!queued) queued = session.answers.Take(kind, tag);
    if (queued) {
        if (queued->cancel) {
            answer.accepted = false;
            given = "cancel";
        } else {
            answer.accepted = true;
            const bool isPath = kind != AnswerKind::Prompt || tag == "open-part";
            std::wstring value = isPath ? session.Path(queued->value) : Widen(queued->value);
            answer.text = value.c_str();
            given = Narrow(value);
        }
    } else {
        session.Fail("unexpected prompt: " + caption + ": " + text);
        answer.accepted = false;
        given = "cancel (unexpected)";
    }
    std::string kindName = scenario::AnswerKindName(kind);
    if (kind == AnswerKind::Prompt) kindName += " " + tag;
    session.report.prompts.push_back({kindName, caption, text, given, Narrow(request.fileName.GetString()),
                                      Narrow(request.initialFolder.GetString())});
    return answer;
}

// The same folder or file: the full paths alike but for case and trailing
// backslashes.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    auto full = [](const std::wstring& path) {
        wchar_t buffer[MAX_PATH * 2] = {};
        std::wstring result = GetFullPathNameW(path.c_str(), MAX_PATH * 2, buffer, nullptr) ? buffer : path;
        while (result.size() > 3 && result.back() == L'\\') result.pop_back();
        return result;
    };
    return _wcsicmp(full(a).c_str(), full(b).c_str()) == 0;
}

// check-prompt KIND "file name" "folder": the last prompt of that kind
// proposed that file name and started in that folder.
void CheckPrompt(ScenarioSession& session, const Command& c)
{
    const std::string kind = c.Arg(0) == "open-part" ? "prompt open-part" : c.Arg(0);
    const auto& prompts = session.report.prompts;
    const auto last = std::find_if(prompts.rbegin(), prompts.rend(), [&](const auto& p) { return p.kind == kind; });
    if (last == prompts.rend()) return session.Fail("expected a " + c.Arg(0) + " prompt, but none was shown");
    const std::string folder = c.Arg(2);
    const bool sameFolder = folder.empty() ? last->folder.empty() : SamePath(session.Path(folder), Widen(last->folder));
    session.Check(last->fileName == c.Arg(1) && sameFolder,
                  "the last " + c.Arg(0) + " prompt to propose " + Quote(c.Arg(1)) + " in " +
                      Quote(folder.empty() ? std::wstring() : session.Path(folder)),
                  "it proposed " + Quote(last->fileName) + " in " + Quote(last->folder));
}

const CommandEntry kCommands[] = {
    {"answer", Answer},
    {"check-prompt", CheckPrompt},
};

} // namespace

std::span<const CommandEntry> PromptCommands() { return kCommands; }

std::optional<PromptAnswer> AnswerPrompt(ScenarioSession& session, const PromptRequest& request)
{
    std::string caption = Narrow(request.caption.GetString());
    std::string text = Narrow(request.text.GetString());
    if (request.kind == PromptKind::MessageBox) return AnswerMessageBox(session, request, caption, text);
    return AnswerTextPrompt(session, request, caption, text);
}

} // namespace simhost

#pragma once
// The answers a scenario queues for the prompts its plug-in will show. Each
// kind of prompt has its own queue, first in first out; the host's own
// prompts ("answer prompt TAG TEXT") queue by tag.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

enum class AnswerKind { MessageBox, OpenFile, SaveFile, Folder, Prompt };

// "message-box", "open-file", "save-file", "folder", "prompt".
const char* AnswerKindName(AnswerKind kind);
std::optional<AnswerKind> AnswerKindFromName(const std::string& name);

struct QueuedAnswer {
    AnswerKind kind = AnswerKind::MessageBox;
    std::string tag;     // Prompt: which of the host's prompts
    bool cancel = false; // file and folder prompts: cancel instead of a path
    std::string value; // message box: ok|yes|no|cancel|abort|retry|ignore; file and folder: the path; Prompt: the text
    std::string where; // "FILE:LINE" of the answer command
};

class PromptAnswerQueue {
public:
    void Push(QueuedAnswer answer);
    // Takes the oldest answer of the kind (and tag, for Prompt); nothing when none is queued.
    std::optional<QueuedAnswer> Take(AnswerKind kind, const std::string& tag = {});
    // The answers never taken, oldest first.
    std::vector<QueuedAnswer> Remaining() const;
    bool Empty() const;
    void Clear()
    {
        m_queues.clear();
        m_sequences.clear();
    }

private:
    // Keyed by kind and, for Prompt, tag.
    std::map<std::pair<int, std::string>, std::deque<QueuedAnswer>> m_queues;
    std::map<std::pair<int, std::string>, std::deque<unsigned>> m_sequences; // when each was queued
    unsigned m_next = 0;
};

// Describes an answer as a report shows it: "yes", "cancel", "C:\\x.smk".
std::string DescribeAnswer(const QueuedAnswer& answer);

} // namespace scenario

/*
 * Queues scripted answers per kind, with Prompt answers further split by tag, and hands them out
 * first in first out. Each Push stamps a global sequence number into a deque kept in step with the
 * answer deque. Remaining uses these numbers to merge all queues back into the order the answers
 * were pushed.
 */
#include "simhost/scenario/PromptAnswers.h"

#include <algorithm>

namespace scenario {

const char* AnswerKindName(AnswerKind kind)
{
    switch (kind) {
    case AnswerKind::MessageBox: return "message-box";
    case AnswerKind::OpenFile: return "open-file";
    case AnswerKind::SaveFile: return "save-file";
    case AnswerKind::Folder: return "folder";
    case AnswerKind::Prompt: return "prompt";
    }
    return "?";
}

std::optional<AnswerKind> AnswerKindFromName(const std::string& name)
{
    for (AnswerKind kind :
         {AnswerKind::MessageBox, AnswerKind::OpenFile, AnswerKind::SaveFile, AnswerKind::Folder, AnswerKind::Prompt})
        if (name == AnswerKindName(kind)) return kind;
    return std::nullopt;
}

void PromptAnswerQueue::Push(QueuedAnswer answer)
{
    // Tags only separate Prompt answers; the tag of any other kind is ignored, so Take finds a
    // message box answer whatever tag it is given.
    auto key =
        std::make_pair(static_cast<int>(answer.kind), answer.kind == AnswerKind::Prompt ? answer.tag : std::string());
    m_queues[key].push_back(std::move(answer));
    m_sequences[key].push_back(m_next++);
}

std::optional<QueuedAnswer> PromptAnswerQueue::Take(AnswerKind kind, const std::string& tag)
{
    auto key = std::make_pair(static_cast<int>(kind), kind == AnswerKind::Prompt ? tag : std::string());
    auto it = m_queues.find(key);
    if (it == m_queues.end() || it->second.empty()) return std::nullopt;
    QueuedAnswer answer = std::move(it->second.front());
    it->second.pop_front();
    // Popping both deques together keeps each sequence number at the same position as its answer.
    m_sequences[key].pop_front();
    return answer;
}

std::vector<QueuedAnswer> PromptAnswerQueue::Remaining() const
{
    std::vector<std::pair<unsigned, const QueuedAnswer*>> all;
    for (const auto& [key, queue] : m_queues) {
        const auto& sequence = m_sequences.at(key);
        for (size_t i = 0; i < queue.size(); ++i) all.emplace_back(sequence[i], &queue[i]);
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QueuedAnswer> result;
    for (const auto& entry : all) result.push_back(*entry.second);
    return result;
}

bool PromptAnswerQueue::Empty() const
{
    // Take leaves emptied deques in the map, so emptiness is checked queue by queue rather than by
    // the map's size.
    return std::all_of(m_queues.begin(), m_queues.end(), [](const auto& entry) { return entry.second.empty(); });
}

std::string DescribeAnswer(const QueuedAnswer& answer)
{
    if (answer.cancel) return "cancel";
    return answer.value;
}

} // namespace scenario

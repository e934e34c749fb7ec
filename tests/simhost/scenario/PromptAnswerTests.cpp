/*
 * Tests PromptAnswerQueue, which holds answers prepared for the dialogs and prompts a run will
 * meet. Push adds answers in order; Take removes and returns the first one of a given kind, and
 * for prompts the first with a matching tag too, or an empty result if there is none. Remaining
 * lists the answers not yet taken in push order, and Clear empties the queue. Also tests
 * DescribeAnswer's text and the round trip between kinds and their names.
 */
#include <gtest/gtest.h>

#include "simhost/scenario/PromptAnswers.h"

using namespace scenario;

namespace {

// Builds an answer with no cancel flag; the tag defaults to empty.
QueuedAnswer Answer(AnswerKind kind, const std::string& value, const std::string& tag = {})
{
    QueuedAnswer answer;
    answer.kind = kind;
    answer.value = value;
    answer.tag = tag;
    return answer;
}

} // namespace

TEST(PromptAnswerQueue, EachKindTakesItsOwnAnswersInOrder)
{
    PromptAnswerQueue queue;
    queue.Push(Answer(AnswerKind::MessageBox, "yes"));
    queue.Push(Answer(AnswerKind::OpenFile, "C:\\a.smk"));
    queue.Push(Answer(AnswerKind::MessageBox, "no"));

    // Asking for a kind with nothing queued returns empty and leaves the other answers in place.
    EXPECT_FALSE(queue.Take(AnswerKind::SaveFile));
    auto first = queue.Take(AnswerKind::MessageBox);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, "yes");
    auto file = queue.Take(AnswerKind::OpenFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->value, "C:\\a.smk");
    // The second message box answer comes out even though an open-file answer was pushed between
    // the two.
    EXPECT_EQ(queue.Take(AnswerKind::MessageBox)->value, "no");
    EXPECT_FALSE(queue.Take(AnswerKind::MessageBox));
    EXPECT_TRUE(queue.Empty());
}

TEST(PromptAnswerQueue, HostPromptsAreQueuedByTag)
{
    PromptAnswerQueue queue;
    queue.Push(Answer(AnswerKind::Prompt, "1 2 3", "point"));
    queue.Push(Answer(AnswerKind::Prompt, "C:\\p.mcs", "open-part"));
    // A prompt is only answered by an answer with its tag, and tags can be taken in any order.
    EXPECT_FALSE(queue.Take(AnswerKind::Prompt, "geometry"));
    EXPECT_EQ(queue.Take(AnswerKind::Prompt, "open-part")->value, "C:\\p.mcs");
    EXPECT_EQ(queue.Take(AnswerKind::Prompt, "point")->value, "1 2 3");
}

TEST(PromptAnswerQueue, RemainingListsUntakenAnswersInTheOrderQueued)
{
    PromptAnswerQueue queue;
    queue.Push(Answer(AnswerKind::Folder, "C:\\f"));
    queue.Push(Answer(AnswerKind::MessageBox, "ok"));
    queue.Push(Answer(AnswerKind::Folder, "C:\\g"));
    queue.Push(Answer(AnswerKind::Prompt, "x", "point"));
    // This removes the first folder answer, "C:\\f", leaving the second.
    queue.Take(AnswerKind::Folder);
    auto remaining = queue.Remaining();
    ASSERT_EQ(remaining.size(), 3u);
    EXPECT_EQ(remaining[0].value, "ok");
    EXPECT_EQ(remaining[1].value, "C:\\g");
    EXPECT_EQ(remaining[2].value, "x");
    EXPECT_FALSE(queue.Empty());
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_TRUE(queue.Remaining().empty());
}

TEST(PromptAnswerQueue, CancelIsDescribedAsCancel)
{
    QueuedAnswer cancel = Answer(AnswerKind::SaveFile, "");
    cancel.cancel = true;
    // The cancel flag decides the description; otherwise the value is shown as it is.
    EXPECT_EQ(DescribeAnswer(cancel), "cancel");
    EXPECT_EQ(DescribeAnswer(Answer(AnswerKind::SaveFile, "C:\\x.smk")), "C:\\x.smk");
}

TEST(AnswerKind, NamesRoundTrip)
{
    for (AnswerKind kind :
         {AnswerKind::MessageBox, AnswerKind::OpenFile, AnswerKind::SaveFile, AnswerKind::Folder, AnswerKind::Prompt})
        EXPECT_EQ(AnswerKindFromName(AnswerKindName(kind)), kind);
    // An unknown name returns empty rather than some default kind.
    EXPECT_FALSE(AnswerKindFromName("dialog"));
}

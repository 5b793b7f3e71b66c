// The prompt service: queued answers, recorded questions, default buttons when nobody answers,
// and the boxes a worker thread keeps for the thread that shows them.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/KeptMessages.h"
#include "platform/PromptService.h"

TEST(PromptService, QueuedAnswersAndRecordedQuestions)
{
    QueuedPrompts prompts;
    prompts.queue(IDNO);
    EXPECT_EQ(AfxMessageBox("Overwrite?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxWithCaption("Bad file", "Tavelo Error", MB_OK | MB_ICONERROR), IDOK);
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Overwrite?");
    EXPECT_EQ(prompts.asked()[1].caption, "Tavelo Error");
    EXPECT_EQ(prompts.asked()[1].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
}

TEST(PromptService, DefaultButtonsAnswerWhenNobodyCan)
{
    struct Case { unsigned type; int answer; };
    const Case cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL, IDOK}, {MB_YESNO, IDYES}, {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PromptService::defaultAnswer(c.type), c.answer) << c.type;
}

TEST(PromptService, NestedQueuesRestoreTheOuterOne)
{
    QueuedPrompts outer;
    {
        QueuedPrompts inner;
        AfxMessageBox("inner");
        EXPECT_EQ(inner.asked().size(), 1u) << inner.askedTexts();
    }
    AfxMessageBox("outer");
    EXPECT_EQ(outer.asked().size(), 1u) << outer.askedTexts();
}

// A worker's boxes stay with the worker, answered by their default buttons, and a box with a
// choice is noted; the worker's boxes after it reach the installed service again.
TEST(PromptService, KeptMessagesHoldOneThreadsBoxes)
{
    QueuedPrompts prompts;
    prompts.queue(IDNO);
    std::vector<MessageBoxRequest> kept;
    bool askedAfterOk = true, asked = false;
    int answer = 0, answerAfter = 0;
    std::thread worker([&] {
        {
            KeptMessages messages;
            AfxMessageBox("Channel 2 clipped", MB_OK | MB_ICONERROR);
            askedAfterOk = messages.asked;
            answer = AfxMessageBox("Go on?", MB_YESNO);
            asked = messages.asked;
            kept = messages.kept;
        }
        answerAfter = AfxMessageBox("after", MB_YESNO);
    });
    worker.join();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "Channel 2 clipped");
    EXPECT_EQ(kept[1].text, "Go on?");
    EXPECT_FALSE(askedAfterOk);
    EXPECT_TRUE(asked);
    EXPECT_EQ(answer, IDYES);        // the default button, not the queued answer
    EXPECT_EQ(answerAfter, IDNO);    // the queued answer
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "after");
}

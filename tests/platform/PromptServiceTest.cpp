// The prompt service: queued answers, recorded questions, default buttons when nobody answers.
#include <gtest/gtest.h>

#include "platform/PromptService.h"

TEST(PromptService, QueuedAnswersAndRecordedQuestions)
{
    QueuedPrompts prompts;
    prompts.queue(IDNO);
    EXPECT_EQ(AfxMessageBox("Overwrite?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxWithCaption("Bad file", "Tavelo Error", MB_OK | MB_ICONERROR), IDOK);
    ASSERT_EQ(prompts.asked().size(), 2u);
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
        EXPECT_EQ(inner.asked().size(), 1u);
    }
    AfxMessageBox("outer");
    EXPECT_EQ(outer.asked().size(), 1u);
}

#pragma once
// Message boxes as the program shows them on the screen, each text kept: for this thread, ahead
// of the fixture's queue of answers, while it lives. For tests that look at the box itself.
#include <string>
#include <vector>

#include "framework/QtPromptService.h"
#include "platform/PromptService.h"

class ShownBoxes : public PromptService {
public:
    ShownBoxes() { previous_ = PromptService::installForThisThread(this); }
    ~ShownBoxes() override { PromptService::installForThisThread(previous_); }
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;

    int messageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text.str());
        return shown_.messageBox(request);
    }
    std::vector<std::string> texts;

private:
    QtPromptService shown_;
    PromptService* previous_ = nullptr;
};

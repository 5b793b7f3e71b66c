#pragma once
// Keeps the message boxes of work done on a worker thread for the thread that shows them:
// installed for the calling thread while it lives, it keeps every box and answers it with the
// default button. A box with a choice cannot be answered so: `asked` notes it, so that the work
// can be done again where the user answers.
#include <vector>

#include "platform/PromptService.h"

class KeptMessages : public PromptService {
public:
    KeptMessages();
    ~KeptMessages() override;
    KeptMessages(const KeptMessages&) = delete;
    KeptMessages& operator=(const KeptMessages&) = delete;

    int messageBox(const MessageBoxRequest& request) override;

    std::vector<MessageBoxRequest> kept;
    bool asked = false;

private:
    PromptService* previous_;
};

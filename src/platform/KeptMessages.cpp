/*
 * Replaces the calling thread's prompt service for its lifetime and restores the previous one on
 * destruction; any box beyond plain OK sets asked.
 */
#include "platform/KeptMessages.h"

KeptMessages::KeptMessages() : previous_(PromptService::installForThisThread(this)) {}

KeptMessages::~KeptMessages()
{
    PromptService::installForThisThread(previous_);
}

int KeptMessages::messageBox(const MessageBoxRequest& request)
{
    if ((request.type & MB_TYPEMASK) != MB_OK)
        asked = true;
    kept.push_back(request);
    return defaultAnswer(request.type);
}

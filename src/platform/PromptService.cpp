#include "platform/PromptService.h"

#include <atomic>
#include <cstdio>

namespace {

class ConsolePrompts : public PromptService {
public:
    int messageBox(const MessageBoxRequest& r) override
    {
        std::fprintf(stderr, "%s: %s\n", r.caption.IsEmpty() ? "Tavelo" : r.caption.c_str(), r.text.c_str());
        return defaultAnswer(r.type);
    }
};

ConsolePrompts g_console;
std::atomic<PromptService*> g_current{nullptr};

}  // namespace

PromptService& PromptService::current()
{
    PromptService* s = g_current.load();
    return s ? *s : g_console;
}

void PromptService::install(PromptService* service) { g_current.store(service); }

int PromptService::defaultAnswer(unsigned type)
{
    static const int first[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
    static const int second[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
    static const int third[] = {IDOK, IDCANCEL, IDIGNORE, IDCANCEL, IDNO, IDCANCEL};
    const unsigned set = type & MB_TYPEMASK;
    if (set > 5)
        return IDOK;
    switch (type & MB_DEFMASK) {
    case MB_DEFBUTTON2:
        return second[set];
    case MB_DEFBUTTON3:
        return third[set];
    default:
        return first[set];
    }
}

QueuedPrompts::QueuedPrompts() : previous_(&PromptService::current())
{
    PromptService::install(this);
}

QueuedPrompts::~QueuedPrompts()
{
    PromptService::install(previous_);
}

int QueuedPrompts::messageBox(const MessageBoxRequest& request)
{
    asked_.push_back(request);
    if (answers_.empty())
        return defaultAnswer(request.type);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

int AfxMessageBox(const CString& text, unsigned type, unsigned helpId)
{
    return PromptService::current().messageBox({text, CString(), type, helpId});
}

int MessageBoxWithCaption(const CString& text, const CString& caption, unsigned type)
{
    return PromptService::current().messageBox({text, caption, type, 0});
}

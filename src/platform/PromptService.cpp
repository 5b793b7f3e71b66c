/*
 * Routes message boxes and file, folder, colour and print dialogs to a replaceable PromptService.
 * current prefers a service installed for the calling thread, then the program-wide one, then a
 * console fallback that prints the box to stderr and answers with its default button.
 * QueuedPrompts installs itself program-wide for its lifetime, records each request and answers
 * from queues filled beforehand, falling back to the base answers when a queue runs dry.
 */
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
thread_local PromptService* t_current = nullptr;

}  // namespace

PromptService& PromptService::current()
{
    if (t_current)
        return *t_current;
    PromptService* s = g_current.load();
    return s ? *s : g_console;
}

void PromptService::install(PromptService* service) { g_current.store(service); }

// Returns the thread's previous service so the caller can put it back; null goes back to the
// program-wide choice.
PromptService* PromptService::installForThisThread(PromptService* service)
{
    PromptService* previous = t_current;
    t_current = service;
    return previous;
}

// Picks the button a box closes with by default: the low type bits choose one of six button sets,
// the default-button bits a column. A default past the set's last button gives that last button,
// and an unknown set gives IDOK. Example: MB_YESNO (set 4) with MB_DEFBUTTON2 gives second[4],
// IDNO.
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
    // previous_ is taken before install, so it holds what was current here, which the destructor
    // puts back; nested queues must end in reverse order.
    PromptService::install(this);
}

QueuedPrompts::~QueuedPrompts()
{
    PromptService::install(previous_);
}

FileDialogAnswer PromptService::fileDialog(const FileDialogRequest& request)
{
    std::fprintf(stderr, "Tavelo: no file dialog can be shown (%s)\n", request.title.c_str());
    FileDialogAnswer a;
    // The unanswered dialog keeps the caller's filter index; the rest is a default
    // FileDialogAnswer.
    a.filterIndex = request.filterIndex;
    return a;
}

FolderBrowseAnswer PromptService::browseForFolder(const FolderBrowseRequest& request)
{
    std::fprintf(stderr, "Tavelo: no folder browser can be shown (%s)\n", request.title.c_str());
    return {};
}

ColorDialogAnswer PromptService::chooseColor(const ColorDialogRequest& request)
{
    ColorDialogAnswer a;
    // With nobody to choose, the colour dialog hands back the colours it was given.
    a.color = request.color;
    a.customColors = request.customColors;
    return a;
}

PrintAnswer PromptService::printDialog(const PrintRequest&) { return PrintAnswer{}; }

PrintAnswer QueuedPrompts::printDialog(const PrintRequest& request)
{
    askedPrints_.push_back(request);
    if (printAnswers_.empty())
        return PromptService::printDialog(request);
    PrintAnswer a = printAnswers_.front();
    printAnswers_.pop_front();
    return a;
}

// Example: two boxes give "2 box(es) asked" followed by one indented line per box, such as [0]
// "Caption": text.
std::string QueuedPrompts::askedTexts() const
{
    std::string out = std::to_string(asked_.size()) + " box(es) asked";
    for (size_t i = 0; i < asked_.size(); ++i)
        out += "\n  [" + std::to_string(i) + "] \"" + asked_[i].caption.str() + "\": " + asked_[i].text.str();
    return out;
}

void QueuedPrompts::clear()
{
    printAnswers_.clear();
    askedPrints_.clear();
    answers_.clear();
    fileAnswers_.clear();
    folderAnswers_.clear();
    colorAnswers_.clear();
    asked_.clear();
    askedFiles_.clear();
    askedFolders_.clear();
    askedColors_.clear();
    folderStatus_.clear();
}

FileDialogAnswer QueuedPrompts::fileDialog(const FileDialogRequest& request)
{
    askedFiles_.push_back(request);
    FileDialogAnswer a;
    a.filterIndex = request.filterIndex;
    if (fileAnswers_.empty())
        return a;
    a = fileAnswers_.front();
    fileAnswers_.pop_front();
    // Like a real dialog, OK is refused while the caller vetoes the name; with nobody left to
    // choose another one, the dialog ends cancelled.
    if (a.result == IDOK && request.extras && !request.extras->fileNameOK(a.paths, a.filterIndex))
        a.result = IDCANCEL;
    return a;
}

FolderBrowseAnswer QueuedPrompts::browseForFolder(const FolderBrowseRequest& request)
{
    askedFolders_.push_back(request);
    // The callback sees the initial folder before any answer is taken, and the chosen folder only
    // on OK; each return value is recorded in folderStatus_.
    if (request.notify)
        folderStatus_.push_back(request.notify(BFFM_INITIALIZED, request.initialFolder));
    if (folderAnswers_.empty())
        return {};
    FolderBrowseAnswer a = folderAnswers_.front();
    folderAnswers_.pop_front();
    if (a.result == IDOK && request.notify)
        folderStatus_.push_back(request.notify(BFFM_SELCHANGED, a.folder));
    return a;
}

ColorDialogAnswer QueuedPrompts::chooseColor(const ColorDialogRequest& request)
{
    askedColors_.push_back(request);
    if (colorAnswers_.empty())
        return PromptService::chooseColor(request);
    ColorDialogAnswer a = colorAnswers_.front();
    colorAnswers_.pop_front();
    return a;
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
    // An empty caption makes the console fallback print its own caption.
    return PromptService::current().messageBox({text, CString(), type, helpId, nullptr});
}

int MessageBoxWithCaption(const CString& text, const CString& caption, unsigned type)
{
    return PromptService::current().messageBox({text, caption, type, 0, nullptr});
}

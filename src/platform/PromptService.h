#pragma once
// Every message box and question of the system goes through one service, so GUI-free code can
// ask, the GUI shows real dialogs, and tests queue the answers and read back what was asked.
// The framework installs the Qt implementation at start-up; until then (and in tools without a
// GUI) questions are written to stderr and answered with the default button.
#include <deque>
#include <vector>

#include "platform/CString.h"

// Button sets, icons and default buttons, combined with |.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    CString text;
    CString caption;   // empty: the program's name
    unsigned type = MB_OK;
    unsigned helpId = 0;
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual int messageBox(const MessageBoxRequest& request) = 0;

    // The installed service (never null); install(nullptr) restores the console default.
    static PromptService& current();
    static void install(PromptService* service);

    // The answer a box gives when nobody can answer it: its default button.
    static int defaultAnswer(unsigned type);
};

// Tests: answers are taken from a queue (the default button when it runs dry) and every request
// is kept. Installs itself for its lifetime.
class QueuedPrompts : public PromptService {
public:
    QueuedPrompts();
    ~QueuedPrompts() override;
    QueuedPrompts(const QueuedPrompts&) = delete;
    QueuedPrompts& operator=(const QueuedPrompts&) = delete;

    void queue(int answer) { answers_.push_back(answer); }
    int messageBox(const MessageBoxRequest& request) override;
    const std::vector<MessageBoxRequest>& asked() const { return asked_; }
    void clear() { asked_.clear(); answers_.clear(); }

private:
    PromptService* previous_;
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> asked_;
};

// The framework's message box calls.
int AfxMessageBox(const CString& text, unsigned type = MB_OK, unsigned helpId = 0);
int MessageBoxWithCaption(const CString& text, const CString& caption, unsigned type = MB_OK);

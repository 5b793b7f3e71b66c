#pragma once
// Every message box and question of the system goes through one service, so GUI-free code can
// ask, the GUI shows real dialogs, and tests queue the answers and read back what was asked.
// The framework installs the Qt implementation at start-up; until then (and in tools without a
// GUI) questions are written to stderr and answered with the default button.
#include <array>
#include <deque>
#include <functional>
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
    const void* owner = nullptr;   // the framework's owner window (a CWnd), or none
};

// ---- file open and save dialogs ---------------------------------------------------------------
// Flags of the file dialogs, as the system's code combines them.
enum : unsigned {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_ENABLEHOOK = 0x20,
    OFN_ENABLETEMPLATE = 0x40,
    OFN_NOVALIDATE = 0x100,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_EXTENSIONDIFFERENT = 0x400,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_CREATEPROMPT = 0x2000,
    OFN_NOREADONLYRETURN = 0x8000,
    OFN_EXPLORER = 0x80000,
    OFN_ENABLESIZING = 0x800000,
};

// Extra controls that a file dialog carries below its own (a child template). GUI-free callers
// pass none; the framework's file dialog is one.
class FileDialogExtras {
public:
    virtual ~FileDialogExtras() = default;
    // The toolkit's widget holding the extra controls.
    virtual void* panel() = 0;
    // The user pressed OK on these paths: false keeps the dialog open.
    virtual bool fileNameOK(const std::vector<CString>& paths, int filterIndex) = 0;
    // The user chose another filter (1-based).
    virtual void typeChanged(int filterIndex) = 0;
};

struct FileDialogRequest {
    bool open = true;            // open or save
    CString title;               // empty: the toolkit's "Open" / "Save As"
    // Pairs of display text and patterns, each followed by "|": "Wave (*.wav)|*.wav|All|*.*||".
    // Several patterns of one entry are separated by ";".
    CString filter;
    int filterIndex = 1;         // 1-based entry shown first
    CString defaultExt;          // without the dot; appended to a typed name without one
    CString initialFolder;
    CString fileName;            // preset in the name field
    CString fileNameLabel;       // empty: the toolkit's label of the name field
    unsigned flags = 0;          // OFN_*
    int templateId = 0;          // the child template of the extra controls, or 0
    FileDialogExtras* extras = nullptr;
    const void* owner = nullptr;
};

struct FileDialogAnswer {
    int result = IDCANCEL;       // IDOK or IDCANCEL
    std::vector<CString> paths;  // full paths; several only with OFN_ALLOWMULTISELECT
    int filterIndex = 1;         // the filter chosen (1-based)
};

// ---- folder browser -----------------------------------------------------------------------------
enum : unsigned {
    BIF_RETURNONLYFSDIRS = 0x1,
    BIF_STATUSTEXT = 0x4,
    BIF_EDITBOX = 0x10,
    BIF_NEWDIALOGSTYLE = 0x40,
};
// Notifications the browser gives while it runs (its status line shows what they return).
enum : int { BFFM_INITIALIZED = 1, BFFM_SELCHANGED = 2 };

struct FolderBrowseRequest {
    CString title;               // text above the tree
    CString initialFolder;       // selected when the browser opens
    unsigned flags = BIF_RETURNONLYFSDIRS;
    // Called with BFFM_INITIALIZED (and the initial folder) and BFFM_SELCHANGED (and the folder
    // selected); returns the status text to show.
    std::function<CString(int event, const CString& folder)> notify;
    const void* owner = nullptr;
};

struct FolderBrowseAnswer {
    int result = IDCANCEL;
    CString folder;              // the folder chosen (IDOK only)
};

// ---- colour dialog ----------------------------------------------------------------------------
enum : unsigned {
    CC_RGBINIT = 0x1,
    CC_FULLOPEN = 0x2,
    CC_PREVENTFULLOPEN = 0x4,
    CC_ANYCOLOR = 0x100,
};

// Colours are Windows RGB values (0x00BBGGRR), as the setup files store them.
struct ColorDialogRequest {
    unsigned color = 0;
    unsigned flags = CC_RGBINIT;
    std::array<unsigned, 16> customColors{};   // the user's sixteen custom colours
    const void* owner = nullptr;
};

struct ColorDialogAnswer {
    int result = IDCANCEL;
    unsigned color = 0;
    std::array<unsigned, 16> customColors{};
};

// ---- printing ----------------------------------------------------------------------------------
// The print dialog, or (setupOnly) the print-setup dialog: printer, paper orientation, copies and
// pages. A PDF file may stand in for a printer.
struct PrintRequest {
    bool setupOnly = false;
    CString printerName;   // empty: the default printer
    CString outputFile;    // not empty: print into this PDF file
    bool landscape = false;
    int copies = 1;
    int minPage = 1;
    int maxPage = 1;
    const void* owner = nullptr;
};
struct PrintAnswer {
    int result = IDCANCEL;
    CString printerName;
    CString outputFile;
    bool landscape = false;
    int copies = 1;
    int fromPage = 0;   // 0: every page
    int toPage = 0;
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // The dialogs below are cancelled unless a service can show them.
    virtual FileDialogAnswer fileDialog(const FileDialogRequest& request);
    virtual FolderBrowseAnswer browseForFolder(const FolderBrowseRequest& request);
    virtual ColorDialogAnswer chooseColor(const ColorDialogRequest& request);
    virtual PrintAnswer printDialog(const PrintRequest& request);

    // The installed service (never null); install(nullptr) restores the console default.
    static PromptService& current();
    static void install(PromptService* service);
    // A service for the calling thread alone, ahead of the installed one (nullptr: none); returns
    // the thread's previous one. Worker threads use it to keep their messages for the thread
    // that shows them.
    static PromptService* installForThisThread(PromptService* service);

    // The answer a box gives when nobody can answer it: its default button.
    static int defaultAnswer(unsigned type);
};

// Tests: answers are taken from queues (a message box gives its default button when its queue
// runs dry, a dialog is cancelled) and every request is kept. Installs itself for its lifetime.
class QueuedPrompts : public PromptService {
public:
    QueuedPrompts();
    ~QueuedPrompts() override;
    QueuedPrompts(const QueuedPrompts&) = delete;
    QueuedPrompts& operator=(const QueuedPrompts&) = delete;

    void queue(int answer) { answers_.push_back(answer); }
    void queueFile(FileDialogAnswer answer) { fileAnswers_.push_back(std::move(answer)); }
    void queueFolder(FolderBrowseAnswer answer) { folderAnswers_.push_back(std::move(answer)); }
    void queueColor(ColorDialogAnswer answer) { colorAnswers_.push_back(answer); }
    void queuePrint(PrintAnswer answer) { printAnswers_.push_back(std::move(answer)); }

    int messageBox(const MessageBoxRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    FolderBrowseAnswer browseForFolder(const FolderBrowseRequest& request) override;
    ColorDialogAnswer chooseColor(const ColorDialogRequest& request) override;
    PrintAnswer printDialog(const PrintRequest& request) override;

    const std::vector<MessageBoxRequest>& asked() const { return asked_; }
    // Every box asked so far, caption and text, one a line: what a test that counts boxes says
    // when the count is wrong, so that a box nobody expected names itself.
    std::string askedTexts() const;
    const std::vector<FileDialogRequest>& askedFiles() const { return askedFiles_; }
    const std::vector<FolderBrowseRequest>& askedFolders() const { return askedFolders_; }
    const std::vector<ColorDialogRequest>& askedColors() const { return askedColors_; }
    const std::vector<PrintRequest>& askedPrints() const { return askedPrints_; }
    // The status texts the folder browser showed for its initial folder and the folder chosen.
    const std::vector<CString>& folderStatusTexts() const { return folderStatus_; }
    void clear();

private:
    PromptService* previous_;
    std::deque<int> answers_;
    std::deque<FileDialogAnswer> fileAnswers_;
    std::deque<FolderBrowseAnswer> folderAnswers_;
    std::deque<ColorDialogAnswer> colorAnswers_;
    std::deque<PrintAnswer> printAnswers_;
    std::vector<PrintRequest> askedPrints_;
    std::vector<MessageBoxRequest> asked_;
    std::vector<FileDialogRequest> askedFiles_;
    std::vector<FolderBrowseRequest> askedFolders_;
    std::vector<ColorDialogRequest> askedColors_;
    std::vector<CString> folderStatus_;
};

// The framework's message box calls.
int AfxMessageBox(const CString& text, unsigned type = MB_OK, unsigned helpId = 0);
int MessageBoxWithCaption(const CString& text, const CString& caption, unsigned type = MB_OK);

#include "core/ui/ShowHelpTopic.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/CWnd.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"

namespace {

const char* const kContents = "index.html";

HelpViewer& viewer()
{
    static HelpViewer v;
    return v;
}

// The one help window: each topic replaces the page it shows. It belongs to no window of the
// program, so it stays while dialogs come and go.
bool helpWindow(const CString& path, unsigned)
{
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle("Tavelo Help");
        window->setOpenExternalLinks(true);
        window->resize(720, 640);
    }
    const std::string p = path.str();
    const size_t hash = p.find('#');
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(p.substr(0, hash)));
    if (hash != std::string::npos)
        url.setFragment(QString::fromStdString(p.substr(hash + 1)));
    window->setSource(url);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void tell(CWnd* owner, const char* text)
{
    MessageBoxRequest r;
    r.text = text;
    r.type = MB_OK | MB_ICONEXCLAMATION;
    r.owner = owner;
    PromptService::current().messageBox(r);
}

}  // namespace

CString GetHelpFolder() { return CString(AppFolders::resourceDir() + "/help"); }

CString GetHelpTopicPath(unsigned topic)
{
    const std::string folder = GetHelpFolder().str();
    std::ifstream in(folder + "/topics.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        char* end = nullptr;
        const unsigned long number = std::strtoul(line.c_str(), &end, 10);
        if (end != line.c_str() + tab || number != topic)
            continue;
        const std::string target = line.substr(tab + 1);
        // Only a page of the folder itself: a listed path that leaves it opens the contents.
        if (target.empty() || target[0] == '/' || target.find("..") != std::string::npos)
            break;
        return CString(folder + "/" + target);
    }
    return CString(folder + "/" + kContents);
}

void SetHelpViewer(HelpViewer v) { viewer() = std::move(v); }

void ShowHelpTopic(unsigned topic, CWnd* owner)
{
    const CString path = GetHelpTopicPath(topic);
    const std::string page = path.str().substr(0, path.str().find('#'));
    if (!std::ifstream(page, std::ios::binary).good()) {
        tell(owner,
             "The Help file was not found or could not be opened.\n"
             "The README file of Tavelo tells where the help file is installed.");
        return;
    }
    const bool shown = viewer() ? viewer()(path, topic) : helpWindow(path, topic);
    if (!shown)
        tell(owner,
             "An error has occured when trying to open the help file.\n"
             "Please ensure that you are using the correct version of the help file.");
}

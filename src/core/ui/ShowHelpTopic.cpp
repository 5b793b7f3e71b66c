#include "core/ui/ShowHelpTopic.h"

#include <QDesktopServices>
#include <QUrl>
#include <fstream>

#include "framework/CWnd.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"

namespace {

HelpViewer& viewer()
{
    static HelpViewer v;
    return v;
}

bool desktopViewer(const CString& path, unsigned)
{
    // A compiled help file knows its topics by number; the desktop's viewers open it at its start.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path.c_str())));
}

int tell(CWnd* owner, const char* text)
{
    MessageBoxRequest r;
    r.text = text;
    r.type = MB_OK | MB_ICONEXCLAMATION;
    r.owner = owner;
    return PromptService::current().messageBox(r);
}

}  // namespace

CString GetHelpFilePath() { return CString(AppFolders::resourceDir() + "/TaveloHelp.chm"); }

void SetHelpViewer(HelpViewer v) { viewer() = std::move(v); }

void ShowHelpTopic(unsigned topic, CWnd* owner)
{
    const CString path = GetHelpFilePath();
    if (!std::ifstream(path.str(), std::ios::binary).good()) {
        tell(owner,
             "The Help file was not found or could not be opened.\n"
             "The README file of Tavelo tells where the help file is installed.");
        return;
    }
    const bool shown = viewer() ? viewer()(path, topic) : desktopViewer(path, topic);
    if (!shown)
        tell(owner,
             "An error has occured when trying to open the help file.\n"
             "Please ensure that you are using the correct version of the help file.");
}

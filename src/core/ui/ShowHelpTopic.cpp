#include "core/ui/ShowHelpTopic.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/CWnd.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"

namespace {

const char* const kContents = "index.html";

// The window that asked for the page, while it is being shown.
QWidget* g_asking = nullptr;

HelpViewer& viewer()
{
    static HelpViewer v;
    return v;
}

// Puts the help window next to the modal dialog that asked for it, so that both can be read: on
// the side with room for the whole page; where neither side has that room, the page narrows to the
// wider side as long as it stays readable; failing that, the dialog steps aside and the two stand
// next to each other in the middle of the screen.
void placeBeside(QWidget& window, QWidget& modal)
{
    constexpr int kGap = 8;
    constexpr int kReadable = 420;
    const QScreen* screen = modal.screen() ? modal.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    QRect dialog = modal.frameGeometry();
    // Sizes with the window frame, which the new window will get like the dialog's.
    const QSize frame = dialog.size() - modal.size();
    int width = std::min(window.width() + frame.width(), room.width());
    const int height = std::min(window.height() + frame.height(), room.height());
    const int rightRoom = room.right() - dialog.right() - kGap;
    const int leftRoom = dialog.left() - room.left() - kGap;
    int x = 0;
    if (rightRoom >= width) {
        x = dialog.right() + 1 + kGap;
    } else if (leftRoom >= width) {
        x = dialog.left() - kGap - width;
    } else if (std::max(rightRoom, leftRoom) >= kReadable) {
        width = std::max(rightRoom, leftRoom);
        x = rightRoom >= leftRoom ? dialog.right() + 1 + kGap : dialog.left() - kGap - width;
    } else {
        width = std::max(kReadable / 2, std::min(width, room.width() - dialog.width() - kGap));
        const int pair = dialog.width() + kGap + width;
        const int left = room.left() + std::max(0, (room.width() - pair) / 2);
        modal.move(left, dialog.top());
        dialog.moveLeft(left);
        x = left + dialog.width() + kGap;
    }
    window.resize(width - frame.width(), height - frame.height());
    window.move(x, std::clamp(dialog.top(), room.top(), std::max(room.top(), room.bottom() + 1 - height)));
}

// The one help window: each topic replaces the page it shows. Asked for outside a modal dialog it
// belongs to no window of the program, so it stays while dialogs come and go.
bool helpWindow(const CString& path, unsigned)
{
    static QPointer<QTextBrowser> window;
    // Asked for from a modal dialog (the start-up help), the page belongs to that dialog: a window
    // of its own would be blocked by it, neither painted nor scrolled until the dialog closed. It
    // opens beside the dialog, so both can be read.
    QWidget* modal = g_asking && qobject_cast<QDialog*>(g_asking) ? g_asking : QApplication::activeModalWidget();
    if (window && modal && window->parentWidget() != modal) {
        window->close();
        window = nullptr;
    }
    const bool made = !window;
    if (!window) {
        window = new QTextBrowser(modal);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle("Tavelo Help");
        window->setOpenExternalLinks(true);
        window->resize(720, 640);
    }
    if (made && modal)
        placeBeside(*window, *modal);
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
    g_asking = owner && owner->m_hWnd ? owner->m_hWnd->window() : nullptr;
    const bool shown = viewer() ? viewer()(path, topic) : helpWindow(path, topic);
    g_asking = nullptr;
    if (!shown)
        tell(owner,
             "An error has occured when trying to open the help file.\n"
             "Please ensure that you are using the correct version of the help file.");
}

/*
 * Opens a target through a replaceable launcher kept in a function-local static, with xdg-open as
 * the fallback. OpenWithDesktop adds a warning box through the current PromptService when the
 * launch fails.
 */
#include "framework/DesktopOpener.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "framework/AfxConstants.h"
#include "platform/PromptService.h"

namespace {

DesktopLauncher& launcher()
{
    static DesktopLauncher l;
    return l;
}

bool xdgOpen(const CString& target)
{
    // The target is one argument of the program: spaces, quotes or semicolons in it stay text.
    return QProcess::startDetached("xdg-open", QStringList{QString::fromUtf8(target.c_str())});
}

}  // namespace

void SetDesktopLauncher(DesktopLauncher l) { launcher() = std::move(l); }

// An empty launcher, either at start or after SetDesktopLauncher with an empty function, selects
// xdg-open.
bool LaunchWithDesktop(const CString& target) { return launcher() ? launcher()(target) : xdgOpen(target); }

bool OpenWithDesktop(const CString& target, CWnd* owner)
{
    if (LaunchWithDesktop(target))
        return true;
    MessageBoxRequest r;
    r.text = "Could not open '" + target + "'.\nThe desktop's opener (xdg-open) could not be started.";
    r.type = MB_OK | MB_ICONEXCLAMATION;
    r.owner = owner;
    PromptService::current().messageBox(r);
    return false;
}

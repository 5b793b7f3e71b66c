#pragma once
// Opens a web address or a file in the desktop's program for it: "xdg-open" with the address or
// path as its one argument, started detached and never through a shell, so that no character
// of the target can become a command. When it cannot be started the user is told.
#include <functional>

#include "platform/CString.h"

class CWnd;

// False (after the message) when the opener could not be started.
bool OpenWithDesktop(const CString& target, CWnd* owner = nullptr);
// The same without the message, for callers that tell the user in their own words.
bool LaunchWithDesktop(const CString& target);

// What starts the opener (xdg-open by default; tests record instead). Returns false when it
// could not start.
using DesktopLauncher = std::function<bool(const CString& target)>;
void SetDesktopLauncher(DesktopLauncher launcher);   // empty: xdg-open again

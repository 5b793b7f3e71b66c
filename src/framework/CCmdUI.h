#pragma once
// The update pass of one command: the handler says whether its menu item, button or control is
// enabled, checked or retitled. A command that has neither handler is disabled.
#include "platform/CString.h"

class CCmdTarget;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1);   // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(bool on = true);
    virtual void SetText(const char* text);

    // Asks `target` for the update handler of m_nID; when there is none and the command itself
    // has no handler either, disables the item (unless disableIfNoHandler is false).
    // Returns true when an update handler ran.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    unsigned m_nID = 0;
    bool m_bEnableChanged = false;

    // What the handlers set, for items that keep no state of their own (and for tests).
    bool m_bEnabled = true;
    int m_nCheck = 0;
    CString m_strText;
    bool m_bTextChanged = false;
};

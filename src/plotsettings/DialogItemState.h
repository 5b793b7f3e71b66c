#pragma once
// Enabling and showing a dialog's control by id; a control the template lacks is passed over, so
// one rule can serve the templates of a dialog that differ in their controls.
#include "framework/AfxConstants.h"
#include "framework/CWnd.h"

namespace dialogitem {

inline void Enable(const CWnd* w, int id, bool on)
{
    if (CWnd* c = w->GetDlgItem(id))
        c->EnableWindow(on);
}

inline void Show(const CWnd* w, int id, bool on)
{
    if (CWnd* c = w->GetDlgItem(id))
        c->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

}  // namespace dialogitem

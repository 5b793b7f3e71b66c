/*
 * A button whose expanded state lives only in its icon. SetExpanded sets the icon and the caption,
 * BM_SETCHECK maps onto SetExpanded, and BM_GETCHECK reads the state back from the icon id.
 */
#include "framework/CMoreLessButton.h"

BEGIN_MESSAGE_MAP(CMoreLessButton, CIconButton)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

CMoreLessButton::CMoreLessButton()
{
    SetAlign(ALIGN_RIGHT, false);
    SetFlat(false, false);
}

void CMoreLessButton::SetExpanded(bool expanded)
{
    SetIcon(expanded ? IDI_LESS : IDI_MORE, 16, 16);
    SetWindowText(expanded ? "&Less" : "&More");
    if (IsWindowVisible())
        RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CMoreLessButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    // Any state other than unchecked, the indeterminate one included, counts as expanded.
    SetExpanded(wParam != BST_UNCHECKED);
    return 0;
}

LRESULT CMoreLessButton::OnGetCheck(WPARAM, LPARAM) { return GetIconId() == IDI_LESS ? BST_CHECKED : BST_UNCHECKED; }

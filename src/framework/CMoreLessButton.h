#pragma once
// The "More"/"Less" button that expands and collapses the optional part of a dialog: an icon
// button with a 16 x 16 arrow right of its caption. The owner keeps the expanded state and shows
// or hides its controls itself.
#include "framework/CIconButton.h"

class CMoreLessButton : public CIconButton {
public:
    enum : int { IDI_LESS = 378, IDI_MORE = 380 };

    CMoreLessButton();
    // "&Less" with the up arrow when expanded, "&More" with the down arrow when collapsed;
    // a visible button is redrawn at once.
    void SetExpanded(bool expanded);

protected:
    // The dialog helpers that show or hide a "More" part set the button through its check
    // (SetCheck): checked means expanded.
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

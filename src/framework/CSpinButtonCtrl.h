#pragma once
// Spin (up-down) controls. Until a range is set the range runs from 100 down to 0, as the
// system's control did, so the up arrow gives a step of -1 to UDN_DELTAPOS handlers.
#include "framework/CWnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);   // the previous position
    int GetPos() const;
};

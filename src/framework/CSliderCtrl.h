/*
 * Declares the slider calls; no state is kept here, all of it living in the slider widget.
 */
#pragma once
// Sliders (track bars).
#include "framework/CWnd.h"

class CSliderCtrl : public CWnd {
public:
    void SetRange(int minPos, int maxPos, bool redraw = false);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetTicFreq(int freq);
    int SetLineSize(int size);
    int SetPageSize(int size);
};

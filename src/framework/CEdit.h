#pragma once
// Edit fields, single- and multi-line.
#include "framework/CWnd.h"

class CEdit : public CWnd {
public:
    void SetLimitText(int maxChars);   // 0: no limit
    void LimitText(int maxChars = 0) { SetLimitText(maxChars); }
    int GetLimitText() const;
    void SetSel(int start, int end, bool noScroll = false);   // (0, -1) selects all
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const char* text, bool canUndo = false);
    bool SetReadOnly(bool readOnly = true);
};

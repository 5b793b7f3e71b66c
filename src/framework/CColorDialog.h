#pragma once
// The colour dialog, asked through the prompt service. The sixteen custom colours are kept for
// the whole run, as the system's were.
#include <array>

#include "framework/AfxTypes.h"
#include "framework/CDialog.h"
#include "platform/PromptService.h"

struct CHOOSECOLOR {
    COLORREF rgbResult = 0;
    unsigned Flags = 0;              // CC_*
    COLORREF* lpCustColors = nullptr;   // sixteen colours
};

class CColorDialog : public CDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, unsigned flags = 0, CWnd* parentWnd = nullptr);
    int DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLOR m_cc;
    static std::array<COLORREF, 16> clrSavedCustom;
};

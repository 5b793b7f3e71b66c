/*
 * Runs the colour dialog through the prompt service. It copies the current colour, flags and
 * custom colours in, and on OK copies the chosen colour and custom colours back.
 */
#include "framework/CColorDialog.h"

std::array<COLORREF, 16> CColorDialog::clrSavedCustom = [] {
    std::array<COLORREF, 16> a{};
    a.fill(RGB(255, 255, 255));
    return a;
}();

CColorDialog::CColorDialog(COLORREF initial, unsigned flags, CWnd* parentWnd) : CDialog(0, parentWnd)
{
    m_cc.rgbResult = initial;
    // CC_RGBINIT is added only for a nonzero colour, so an initial RGB(0,0,0) is not preset.
    m_cc.Flags = flags | (initial != 0 ? static_cast<unsigned>(CC_RGBINIT) : 0u);
    m_cc.lpCustColors = clrSavedCustom.data();
}

int CColorDialog::DoModal()
{
    ColorDialogRequest r;
    r.color = m_cc.rgbResult;
    r.flags = m_cc.Flags;
    for (int i = 0; i < 16; ++i)
        r.customColors[static_cast<size_t>(i)] = m_cc.lpCustColors ? m_cc.lpCustColors[i] : RGB(255, 255, 255);
    r.owner = m_pParentWnd;
    const ColorDialogAnswer a = PromptService::current().chooseColor(r);
    if (a.result != IDOK)
        return IDCANCEL;
    m_cc.rgbResult = a.color;
    if (m_cc.lpCustColors)
        for (int i = 0; i < 16; ++i)
            m_cc.lpCustColors[i] = a.customColors[static_cast<size_t>(i)];
    return IDOK;
}

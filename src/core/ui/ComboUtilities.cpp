/*
 * Helpers around a combo box that accept a null combo: adding an item with data, reading or
 * setting the selection by text, and measuring the widest entry in the widget's font.
 */
#include "core/ui/ComboUtilities.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "framework/AfxText.h"
#include "framework/CComboBox.h"

int AddComboStringWithData(CComboBox* combo, const char* text, std::uintptr_t data)
{
    if (!combo)
        return CB_ERR;
    const int index = combo->AddString(text ? text : "");
    // Data is stored only when the add succeeded, so a negative error index is passed back
    // untouched.
    if (index >= 0)
        combo->SetItemData(index, data);
    return index;
}

CString GetComboSelectedText(const CComboBox* combo)
{
    if (!combo)
        return CString();
    const int sel = combo->GetCurSel();
    return sel < 0 ? CString() : combo->GetLBText(sel);
}

bool SelectComboStringExact(CComboBox* combo, int startAfter, const char* text)
{
    if (!combo || !text)
        return false;
    const int index = combo->FindStringExact(startAfter, text);
    if (index < 0)
        return false;
    combo->SetCurSel(index);
    return true;
}

int GetComboMaxTextWidth(const CComboBox* combo)
{
    const QWidget* w = combo ? combo->GetSafeHwnd() : nullptr;
    if (!w)
        return 0;
    const QFontMetrics fm(w->font());
    int widest = 0;
    // Each entry's text is converted to Qt form and measured by its advance width; an empty combo
    // yields 0.
    for (int k = 0, n = combo->GetCount(); k < n; ++k)
        widest = std::max(widest, fm.horizontalAdvance(AfxTextToQt(combo->GetLBText(k))));
    return widest;
}

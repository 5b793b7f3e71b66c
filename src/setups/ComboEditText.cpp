/*
 * Moves text between a combo box's edit field and a string during dialog data exchange, and copies
 * the combo's selected list entry into its edit field.
 */
#include "setups/ComboEditText.h"

#include "framework/CComboBox.h"

void DDX_CBEditText(CDataExchange* pDX, int id, CString& value)
{
    CWnd* combo = pDX->PrepareCtrl(id);
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        value = combo->GetWindowText();
    else
        combo->SetWindowText(value);
}

void CopyComboSelectionToEdit(int id, CWnd* dialog)
{
    auto* combo = dialog ? static_cast<CComboBox*>(dialog->GetDlgItem(id)) : nullptr;
    if (!combo)
        return;
    const int sel = combo->GetCurSel();
    // With no entry selected, the edit field keeps whatever text it already has.
    if (sel == CB_ERR)
        return;
    combo->SetWindowText(combo->GetLBText(sel));
}

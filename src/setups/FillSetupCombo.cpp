/*
 * Both entry points forward to fill; the quiet one passes no Delete button and shows no message.
 * fill replaces the list's entries with the names from SetupList::List. When the control is a
 * QComboBox, it widens the drop-down to fit the widest name. It then selects the case-insensitive
 * exact match of `select`.
 */
#include "setups/FillSetupCombo.h"

#include <QComboBox>
#include <QFontMetrics>

#include "framework/AfxText.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "platform/PromptService.h"
#include "setups/SetupList.h"

namespace {
int fill(CDialog& dlg, int listId, int deleteButtonId, const CString& folder, const CString& extension,
         const CString& select, bool quiet)
{
    auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(listId));
    // With no such control, nothing is touched, no message is shown and the result is 0.
    if (!list)
        return 0;
    const std::vector<CString> names = SetupList::List(folder, extension);
    list->ResetContent();
    int widest = 0;
    auto* combo = qobject_cast<QComboBox*>(list->m_hWnd);
    for (const CString& name : names) {
        list->InsertString(-1, name.c_str());
        if (combo)
            widest = std::max(widest, QFontMetrics(combo->font()).horizontalAdvance(AfxTextToQt(name)) + 24);
    }
    const int selected = SetupList::FindExact(names, select);
    // Without a match, SetCurSel is not called.
    if (selected >= 0)
        list->SetCurSel(selected);
    if (deleteButtonId != 0)
        if (CWnd* del = dlg.GetDlgItem(deleteButtonId))
            del->EnableWindow(names.size() > 1);
    if (names.empty() && !quiet)
        AfxMessageBox("Did not find any valid setups. Check that the setups folder is correct");
    if (widest > 0)
        list->SetDroppedWidth(widest);
    return static_cast<int>(names.size());
}
}  // namespace

int FillSetupCombo(CDialog& dlg, int listId, int deleteButtonId, const CString& folder, const CString& extension,
                   const CString& select)
{
    return fill(dlg, listId, deleteButtonId, folder, extension, select, false);
}

int FillSetupComboQuietly(CDialog& dlg, int listId, const CString& folder, const CString& extension,
                          const CString& select)
{
    return fill(dlg, listId, 0, folder, extension, select, true);
}

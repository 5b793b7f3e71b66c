/*
 * This is the base of the measurement sheet's pages. Each page refers to the sheet's shared
 * MeasSheetValues and to the sheet itself, and its Close and Cancel go to the sheet's OnClose
 * after setting the sheet's discard flag. Every command marks the page modified. On the General
 * and MLS pages, a command also calls the sheet's onMlsEdited unless the sheet is rebuilding or
 * saving. More toggles a sheet-wide flag that ApplyShowMore turns into showing or hiding the
 * IDC_MORE_PART group. The control helpers do nothing when an id has no control.
 */
#include "setups/CMeasPage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>

#include <algorithm>

#include "core/ui/ShowHelpTopic.h"
#include "engine/MeasSheetRules.h"
#include "framework/AfxResources.h"
#include "framework/MessageMap.h"
#include "setups/CMeasSheet.h"

BEGIN_MESSAGE_MAP(CMeasPage, CPropertyPage)
    ON_BN_CLICKED(IDC_MORE, OnMore)
    ON_BN_CLICKED(IDC_HELP, OnHelp)
END_MESSAGE_MAP()

CMeasPage::CMeasPage(int templateId, const char* caption, CMeasSheet* sheet, MeasSheetValues* values)
    : CPropertyPage(templateId, caption), m_pMeasSheet(sheet), v(*values)
{
}

DlgItem CMeasPage::DontOpenCheck(const char* text) { return rc::AUTOCHECKBOX(IDC_DONT_OPEN, text); }

DlgItem CMeasPage::PageButtons()
{
    return rc::BUTTONS({rc::PUSHBUTTON(IDC_MORE, "&More"), rc::DEFPUSHBUTTON(IDOK, "Close"), rc::PUSHBUTTON(IDCANCEL, "Cancel"),
                        rc::PUSHBUTTON(IDC_HELP, "Help")});
}

// For example, 2048 gives twelve entries, 1 to 2048. A last value that is not a power of two stops
// below it (100 ends at 64), and a last value below 1 gives none.
std::vector<CString> CMeasPage::PowersOfTwo(int last)
{
    std::vector<CString> items;
    for (int n = 1; n <= last; n *= 2)
        items.push_back(CString(std::to_string(n).c_str()));
    return items;
}

void CMeasPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MORE, m_btnMore);
    DDX_Check(pDX, IDC_DONT_OPEN, v.general.dontDisplayBeforeMeas);
}

bool CMeasPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ApplyShowMore();
    return true;
}

bool CMeasPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page is marked modified before the command is handled, for any command id.
    SetModified(true);
    const bool handled = CPropertyPage::OnCommand(wParam, lParam);
    // The measure bar shows the MLS values these two pages decide, as they are being edited.
    CMeasSheet* sheet = m_pMeasSheet;
    if ((this == &sheet->m_pageGeneral || this == &sheet->m_pageMLS) && !sheet->m_bRebuilding && !sheet->m_bSaving &&
        sheet->onMlsEdited)
        sheet->onMlsEdited();
    return handled;
}

void CMeasPage::OnOK()
{
    // Close always stores: discard is cleared before the sheet closes.
    m_pMeasSheet->m_bDiscard = false;
    m_pMeasSheet->OnClose();
}

void CMeasPage::OnCancel()
{
    // Pages that turn m_bDiscardOnCancel off leave the sheet's discard flag as it is, so Cancel
    // then acts like Close.
    if (m_bDiscardOnCancel)
        m_pMeasSheet->m_bDiscard = true;
    m_pMeasSheet->OnClose();
}

bool CMeasPage::OnKillActive()
{
    // The base kill-active runs the page's validated exchange, which may store some fields before
    // a later check refuses one. Restoring the copy undoes those partial writes.
    const MeasSheetValues before = v;
    if (CPropertyPage::OnKillActive())
        return true;
    v = before;
    return false;
}

bool CMeasPage::OnApply()
{
    // The show-more state is reapplied before the base apply runs.
    ApplyShowMore();
    return CPropertyPage::OnApply();
}

void CMeasPage::OnMore() { m_pMeasSheet->ToggleShowMore(this); }

void CMeasPage::OnHelp() { ShowHelpTopic(HelpTopic(), this); }

void CMeasPage::ApplyShowMore()
{
    if (!m_hWnd)
        return;
    const bool more = m_pMeasSheet->m_bShowMore;
    if (m_btnMore.m_hWnd)
        m_btnMore.SetExpanded(more);
    ShowItem(IDC_MORE_PART, more);
}

CString CMeasPage::ItemText(int id) const
{
    CString text;
    // An id with no control gives empty text, and ItemNumber then parses that.
    if (GetDlgItem(id))
        GetDlgItemText(id, text);
    return text;
}

double CMeasPage::ItemNumber(int id) const { return SheetNumber(ItemText(id)); }

void CMeasPage::ShowItem(int id, bool show)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMeasPage::SetButtonIcon(int id, int icon)
{
    CWnd* w = GetDlgItem(id);
    auto* button = w ? qobject_cast<QAbstractButton*>(w->GetSafeHwnd()) : nullptr;
    const QImage image = AfxLoadIconImage(icon, 16, 16);
    if (button && !image.isNull())
        button->setIcon(QIcon(QPixmap::fromImage(image)));
}

void CMeasPage::EnableItem(int id, bool enable)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enable);
}

void CMeasPage::FitCombo(int id, int chars)
{
    CWnd* w = GetDlgItem(id);
    auto* box = w ? qobject_cast<QComboBox*>(w->m_hWnd) : nullptr;
    if (!box)
        return;
    // The combo's own width comes from the minimum content length, not from its entries.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    // The open list is as wide as the widest entry plus 40 pixels of margin.
    box->view()->setMinimumWidth(widest + 40);
}

/*
 * The "MLS" page exchanges the order, averages and pre-sends with v.mls as combo edit texts of up
 * to 10 characters, and the sequence type as an index. It shows the sequence and total durations
 * derived from them. Typing in a combo recomputes them directly. Picking an entry first copies it
 * into the combo's edit field, because UpdateDurations reads the edit text. Creating the page also
 * restarts the Levels page's current output level.
 */
#include "setups/CMeasMLS.h"

#include <cstdio>

#include "engine/InitMeasurement.h"
#include "engine/MeasSheetRules.h"
#include "framework/CDialogTemplate.h"
#include "framework/MessageMap.h"
#include "setups/CMeasSheet.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using P = CMeasMLS;

// The offered orders are "11" through "22". Because the combo is a drop-down, other orders can
// still be typed.
std::vector<CString> orders()
{
    std::vector<CString> items;
    for (int n = 11; n <= 22; ++n)
        items.push_back(CString(std::to_string(n).c_str()));
    return items;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(P::IDD, "MLS", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Sequence order:"), rc::ROW({rc::COMBOBOX(P::IDC_ORDER, CBS_DROPDOWN, orders(), 10), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Sequence duration [s]:"), rc::LTEXT(P::IDC_SEQUENCE, "")),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "No. of cycles (averages):"),
                  rc::ROW({rc::COMBOBOX(P::IDC_AVERAGES, CBS_DROPDOWN, CMeasPage::PowersOfTwo(2048), 10), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "No. of pre-send cycles:"),
                  rc::ROW({rc::COMBOBOX(P::IDC_PRESENDS, CBS_DROPDOWN, {"1", "2", "3", "5", "10", "20", "40", "100"}, 10),
                           rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Total duration [s]:"), rc::LTEXT(P::IDC_TOTAL, "")),
    }),
    rc::GROUPBOX("", {rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Sequence type:"),
                                          rc::ROW({rc::COMBOBOX(P::IDC_TYPE, CBS_DROPDOWNLIST, {"A", "B"}, 6),
                                                   rc::STRETCH()}))})},
                 CMeasPage::IDC_MORE_PART),
    CMeasPage::DontOpenCheck("&Don't open this dialog"),
    CMeasPage::PageButtons(),
}, DS_CHILD));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// EDITCHANGE fires on typing and SELCHANGE on a pick from the list, so both paths end in
// UpdateDurations.
BEGIN_MESSAGE_MAP(CMeasMLS, CMeasPage)
    ON_CBN_EDITCHANGE(IDC_PRESENDS, UpdateDurations)
    ON_CBN_EDITCHANGE(IDC_AVERAGES, UpdateDurations)
    ON_CBN_EDITCHANGE(IDC_ORDER, UpdateDurations)
    ON_CBN_SELCHANGE(IDC_PRESENDS, OnSelected)
    ON_CBN_SELCHANGE(IDC_AVERAGES, OnSelected)
    ON_CBN_SELCHANGE(IDC_ORDER, OnSelected)
END_MESSAGE_MAP()

CMeasMLS::CMeasMLS(CMeasSheet* sheet, MeasSheetValues* values) : CMeasPage(IDD, "MLS", sheet, values) {}

void CMeasMLS::DoDataExchange(CDataExchange* pDX)
{
    CMeasPage::DoDataExchange(pDX);
    DDX_CBEditText(pDX, IDC_AVERAGES, v.mls.averages);
    DDV_MaxChars(pDX, v.mls.averages, 10);
    DDX_CBEditText(pDX, IDC_PRESENDS, v.mls.preSends);
    DDV_MaxChars(pDX, v.mls.preSends, 10);
    DDX_CBEditText(pDX, IDC_ORDER, v.mls.order);
    DDV_MaxChars(pDX, v.mls.order, 10);
    DDX_CBIndex(pDX, IDC_TYPE, v.mls.type);
}

bool CMeasMLS::OnInitDialog()
{
    CMeasPage::OnInitDialog();
    // This resets the Levels page's series: counter 1, current level from the active field.
    m_pMeasSheet->m_pageLevels.UpdateOutputLevel();
    UpdateDurations();
    return true;
}

void CMeasMLS::OnSelected()
{
    // While a selection change is being handled, a Win32 combo's edit field may still show the old
    // text. Copying the selection makes ItemNumber read the new choice.
    for (int id : {static_cast<int>(IDC_PRESENDS), static_cast<int>(IDC_AVERAGES), static_cast<int>(IDC_ORDER)})
        CopyComboSelectionToEdit(id, this);
    UpdateDurations();
}

void CMeasMLS::UpdateDurations()
{
    // There are no labels to fill without a window.
    if (!m_hWnd)
        return;
    // An order outside 1..31 is passed as 0, e.g. "40" → 0. An in-range fraction is truncated,
    // e.g. 11.7 → 11.
    const double order = ItemNumber(IDC_ORDER);
    const SheetDurations d = MlsDurations(m_pMeasSheet->GetSamplingRate(), static_cast<int>(order >= 1 && order <= 31 ? order : 0),
                                          ItemNumber(IDC_AVERAGES), ItemNumber(IDC_PRESENDS), GetSyncSequenceDuration());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", d.sequence);
    // When MlsDurations marks the combination invalid, both durations show "-".
    SetDlgItemText(IDC_SEQUENCE, d.valid ? text : "-");
    std::snprintf(text, sizeof text, "%.2f", d.total);
    SetDlgItemText(IDC_TOTAL, d.valid ? text : "-");
}

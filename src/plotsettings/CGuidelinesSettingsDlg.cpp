/*
 * Defines the guidelines dialog: a template built from a header row and seven table rows, a map
 * from colour-button id to colour, and the exchange of the public fields. The constructor seeds
 * each row's button with DefaultColor, OnColorButton replaces entries, and OnDrawItem paints the
 * buttons from the map. The spin controls hold no value of their own: OnSpin rewrites the matching
 * offset edit and puts the spin back in the middle. DoDataExchange checks the frequency range only
 * when saving.
 */
#include "plotsettings/CGuidelinesSettingsDlg.h"

#include <cstdlib>

#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxMessageRecords.h"
#include "framework/AfxStrings.h"
#include "framework/CColorDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/CSpinButtonCtrl.h"
#include "plotsettings/FillOwnerDrawnControl.h"

// Each table is indexed by row, so entry k of every table belongs to the same guideline.
const int CGuidelinesSettingsDlg::kCheckIds[kRows] = {1005, 1089, 1090, 1091, 1007, 1092, 1093};
const int CGuidelinesSettingsDlg::kColorIds[kRows] = {1008, 1009, 1010, 1011, 1012, 1014, 1015};
const int CGuidelinesSettingsDlg::kStyleIds[kRows] = {1252, 1253, 1254, 1255, 1256, 1257, 1199};
const int CGuidelinesSettingsDlg::kWidthIds[kRows] = {1245, 1246, 1247, 1248, 1249, 1250, 1251};
// kOffsetIds[k] and kSpinIds[k] belong to row k + 3, the four offset rows.
const int CGuidelinesSettingsDlg::kOffsetIds[4] = {308, 309, 310, 311};
const int CGuidelinesSettingsDlg::kSpinIds[4] = {1073, 1074, 1075, 1076};

namespace {
namespace TAVELO_UNITY_ID {
using D = CGuidelinesSettingsDlg;
const char* const kRowTexts[D::kRows] = {"&Maximum gain", "M&inimum gain", "&Average gain",
                                         "Average gain offset &1 [dB]:", "Average gain offset &2 [dB]:",
                                         "Average gain offset &3 [dB]:", "Average gain offset &4 [dB]:"};

std::vector<DlgItem> RowItems(int row)
{
    std::vector<DlgItem> items{rc::AUTOCHECKBOX(D::kCheckIds[row], kRowTexts[row])};
    // Rows 0-2 have no offset, so an empty label takes that place and every row has five items,
    // like the header.
    if (row >= 3)
        items.push_back(rc::ROW({rc::EDITTEXT(D::kOffsetIds[row - 3], ES_AUTOHSCROLL, 6), rc::SPIN(D::kSpinIds[row - 3])}));
    else
        items.push_back(rc::LTEXT(IDC_STATIC, ""));
    items.push_back(rc::OWNERDRAWBUTTON(D::kColorIds[row]));
    // Width index 0 is "1", so the stored index is the width minus one; style indices run 0 Solid
    // to 4 Dash Dot Dot.
    items.push_back(rc::COMBOBOX(D::kWidthIds[row], CBS_DROPDOWNLIST, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    items.push_back(rc::COMBOBOX(D::kStyleIds[row], CBS_DROPDOWNLIST, {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"}));
    return items;
}

std::vector<DlgItem> Table()
{
    std::vector<DlgItem> rows{rc::ROW({rc::LTEXT(IDC_STATIC, "Guideline"), rc::LTEXT(IDC_STATIC, "Offset"),
                                       rc::LTEXT(IDC_STATIC, "Color"), rc::LTEXT(IDC_STATIC, "Line width"),
                                       rc::LTEXT(IDC_STATIC, "Line style")})};
    for (int row = 0; row < D::kRows; ++row)
        rows.push_back(rc::ROW(RowItems(row)));
    return rows;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Guidelines Settings", {
    rc::ROW({
        rc::GROUPBOX("Add guidelines in frequency range", {rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Minimum frequency [Hz]:"), rc::EDITTEXT(D::IDC_FREQ_MIN, ES_AUTOHSCROLL, 8)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Maximum frequency [Hz]:"), rc::EDITTEXT(D::IDC_FREQ_MAX, ES_AUTOHSCROLL, 8)),
        })}),
        rc::GROUPBOX("Display numerical values", {
            rc::AUTOCHECKBOX(D::IDC_DISPLAY_NUM, "&Display numerical value of guidelines"),
            rc::AUTOCHECKBOX(D::IDC_TRANSPARENT, "&Transparent numerical value"),
        }),
    }),
    rc::COLUMN(Table()),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CGuidelinesSettingsDlg, CDialog)
    ON_COMMAND_RANGE(1008, 1015, OnColorButton)
    ON_NOTIFY(UDN_DELTAPOS, 1073, OnSpin)
    ON_NOTIFY(UDN_DELTAPOS, 1074, OnSpin)
    ON_NOTIFY(UDN_DELTAPOS, 1075, OnSpin)
    ON_NOTIFY(UDN_DELTAPOS, 1076, OnSpin)
    ON_WM_DRAWITEM()
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CGuidelinesSettingsDlg::CGuidelinesSettingsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    for (int row = 0; row < kRows; ++row)
        m_colors[kColorIds[row]] = DefaultColor(row);
}

COLORREF CGuidelinesSettingsDlg::DefaultColor(int row)
{
    // Example: row 3 gives 3 / 7 × 255 = 109.28, truncated to 109, so RGB(109, 109, 255); row 0 is
    // pure blue and row 6 gives 218.
    const int v = static_cast<int>(row / 7.0 * 255);
    return RGB(v, v, 255);
}

COLORREF CGuidelinesSettingsDlg::GetColor(int buttonId) const
{
    const auto it = m_colors.find(buttonId);
    // A missing id gives 0, which is black.
    return it == m_colors.end() ? 0 : it->second;
}

void CGuidelinesSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FREQ_MAX, m_dFreqMax);
    DDX_Text(pDX, IDC_FREQ_MIN, m_dFreqMin);
    for (int row = 0; row < kRows; ++row)
        DDX_Check(pDX, kCheckIds[row], m_bGain[row]);
    DDX_Check(pDX, IDC_DISPLAY_NUM, m_bDisplayNumVal);
    DDX_Check(pDX, IDC_TRANSPARENT, m_bNumValTransparent);
    for (int k = 0; k < 4; ++k)
        DDX_Text(pDX, kOffsetIds[k], m_dUserVal[k]);
    for (int row = 0; row < kRows; ++row) {
        if (!pDX->m_bSaveAndValidate) {
            // Stored indices outside the lists show as no choice, which the guidelines draw as
            // the default pen.
            if (m_nLineStyle[row] < -1 || m_nLineStyle[row] > 4) m_nLineStyle[row] = -1;
            if (m_nLineWidth[row] < -1 || m_nLineWidth[row] > 9) m_nLineWidth[row] = -1;
        }
        DDX_CBIndex(pDX, kStyleIds[row], m_nLineStyle[row]);
        DDX_CBIndex(pDX, kWidthIds[row], m_nLineWidth[row]);
    }
    // Runs after every field is read. Min 20 and max 20000 pass; min 500 and max 500 fail the
    // second check, since equal values are refused, and the negated test also refuses a NaN in
    // either field.
    if (pDX->m_bSaveAndValidate) {
        if (m_dFreqMin < 0) {
            AfxMessageBox("The minimum frequency must be greater than or equal to zero.");
            pDX->Fail();
        } else if (!(m_dFreqMin < m_dFreqMax)) {
            AfxMessageBox("The minimum frequency must be less than the maximum frequency.");
            pDX->Fail();
        }
    }
}

bool CGuidelinesSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : kSpinIds)
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id))) {
            // The range is only room for the arrows; the offset value lives in the edit text.
            spin->SetRange(0, 100);
            spin->SetPos(50);
        }
    return true;
}

void CGuidelinesSettingsDlg::OnColorButton(unsigned id)
{
    // Ids in the command range that have no map entry are ignored.
    if (m_colors.find(static_cast<int>(id)) == m_colors.end())
        return;
    // CC_RGBINIT opens the chooser on the button's current colour.
    CColorDialog dlg(GetColor(static_cast<int>(id)), CC_FULLOPEN | CC_RGBINIT, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_colors[static_cast<int>(id)] = dlg.GetColor();
    // The button is repainted through OnDrawItem with the new map entry.
    if (CWnd* button = GetDlgItem(static_cast<int>(id)))
        button->Invalidate();
    Invalidate();
}

void CGuidelinesSettingsDlg::OnSpin(NMHDR* hdr, LRESULT* result)
{
    const auto* ud = reinterpret_cast<NMUPDOWN*>(hdr);
    for (int k = 0; k < 4; ++k) {
        if (kSpinIds[k] != hdr->idFrom)
            continue;
        CString text;
        GetDlgItemText(kOffsetIds[k], text);
        CString value;
        // The text moves by minus the delta: "2.5" with a delta of 1 becomes "1.500000", and a
        // text with no number counts as 0, giving "-1.000000".
        value.Format("%lf", std::strtod(text.c_str(), nullptr) - ud->iDelta);
        SetDlgItemText(kOffsetIds[k], value);
        // Back to the middle, so the arrows never reach an end of the range.
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpinIds[k])))
            spin->SetPos(50);
    }
    *result = 0;
}

void CGuidelinesSettingsDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis)
{
    const auto it = m_colors.find(id);
    // Only the colour buttons are in the map; any other owner-drawn item goes to the base class.
    if (it != m_colors.end())
        FillOwnerDrawnControl(this, it->second, dis);
    else
        CDialog::OnDrawItem(id, dis);
}

void CGuidelinesSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }

/*
 * Shows and stores the colour, line style and width of the three statistics curves, plus the curve
 * type and the numeric-value options. Curve index 0, 1, 2 maps to a colour button id through
 * kColorIds, and m_colors holds one colour per button id. DoDataExchange moves the styles, widths
 * and options between the fields and the controls, while colours change only through PickColor.
 * WriteSetup and ReadSetup save and load colour, style and width for the three curves, in the same
 * order.
 */
#include "plotsettings/CStatisticsStylesDlg.h"

#include <istream>
#include <ostream>

#include "core/InvalidConfigFileException.h"
#include "core/SetupLines.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CColorDialog.h"
#include "framework/CDialogTemplate.h"
#include "plotsettings/FillOwnerDrawnControl.h"

// Curve index i of GetLineColor and ReadSetup is position i here: 0 auto-statistics, 1 upper
// spread, 2 lower spread.
const std::array<int, 3> CStatisticsStylesDlg::kColorIds = {IDC_COLOR_AUTO, IDC_COLOR_UPPER, IDC_COLOR_LOWER};

namespace {
namespace TAVELO_UNITY_ID {
using D = CStatisticsStylesDlg;
// The position in each list is the index stored by DDX_CBIndex. There are six styles (0..5), ten
// widths (0..9) and eleven decimal counts (0..10).
const std::vector<CString> kStyles = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Small Dots"};
const std::vector<CString> kWidths = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
const std::vector<CString> kDecimals = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// Builds one dialog row from a label, an owner-drawn colour swatch button, a width list and a
// style list. The ids passed in connect the row to the message map and to DoDataExchange.
DlgItem row(const char* label, int colour, int width, int style)
{
    return rc::ROW({rc::LTEXT(IDC_STATIC, label), rc::OWNERDRAWBUTTON(colour), rc::COMBOBOX(width, CBS_DROPDOWNLIST, kWidths),
                    rc::COMBOBOX(style, CBS_DROPDOWNLIST, kStyles)});
}

// Registers the layout under IDD when the program starts, so the CDialog(IDD, parent) constructor
// can find it.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Statistics Styles and Colors", {
    rc::GROUPBOX("Curves", {
        row("Auto-statistics", D::IDC_COLOR_AUTO, D::IDC_WIDTH_AUTO, D::IDC_STYLE_AUTO),
        row("Upper spread", D::IDC_COLOR_UPPER, D::IDC_WIDTH_UPPER, D::IDC_STYLE_UPPER),
        row("Lower spread", D::IDC_COLOR_LOWER, D::IDC_WIDTH_LOWER, D::IDC_STYLE_LOWER),
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Curve type:"), rc::COMBOBOX(D::IDC_CURVE_TYPE, CBS_DROPDOWNLIST))}),
    }),
    rc::GROUPBOX("Display numerical values", {
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_SHOW_VALUES, "&Display numerical value of data points, decimals:"),
                 rc::COMBOBOX(D::IDC_DECIMALS, CBS_DROPDOWNLIST, kDecimals)}),
        rc::AUTOCHECKBOX(D::IDC_TRANSPARENT, "&Transparent numerical value"),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Seven entries, filled into the empty curve-type list in OnInitDialog, so m_nCurveType ranges
// over 0..6.
const char* const kCurveTypes[] = {"Line ", "Bar, zero as origin", "Bar", "Area", "Point", "Very Thin Bar", "Fast Line"};
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Owner-drawn swatches are painted through OnDrawItem, and each swatch click opens the colour
// picker for its own id.
BEGIN_MESSAGE_MAP(CStatisticsStylesDlg, CDialog)
    ON_WM_DRAWITEM()
    ON_BN_CLICKED(IDC_COLOR_AUTO, OnColorAuto)
    ON_BN_CLICKED(IDC_COLOR_UPPER, OnColorUpper)
    ON_BN_CLICKED(IDC_COLOR_LOWER, OnColorLower)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CStatisticsStylesDlg::CStatisticsStylesDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // Each of the three colour button ids gets an entry here, so later lookups by these ids find a
    // stored value.
    m_colors[IDC_COLOR_AUTO] = 0x00FF00;
    m_colors[IDC_COLOR_UPPER] = 0xFF00FF;
    m_colors[IDC_COLOR_LOWER] = 0xFF00FF;
}

int CStatisticsStylesDlg::GetLineColor(int i)
{
    // An out-of-range index is clamped to the nearest curve: i = -3 reads the auto-statistics
    // colour, i = 7 reads the lower spread colour.
    return m_colors[kColorIds[static_cast<size_t>(i < 0 ? 0 : i > 2 ? 2 : i)]];
}

void CStatisticsStylesDlg::DoDataExchange(CDataExchange* pDX)
{
    // The width lists have ten entries: a stored width outside them (an older file, a typing
    // slip in one) shows as the default rather than as no entry, which OK would store as -1.
    for (int& w : m_nWidth)
        if (w < 0 || w > 9)
            w = 1;
    // The same rule applies to the six styles: anything outside 0..5 becomes 0, the first entry.
    for (int& s : m_nStyle)
        if (s < 0 || s > 5)
            s = 0;
    CDialog::DoDataExchange(pDX);
    // Binds the curve-type list to m_comboCurveType, which OnInitDialog fills.
    DDX_Control(pDX, IDC_CURVE_TYPE, m_comboCurveType);
    DDX_Check(pDX, IDC_SHOW_VALUES, m_bShowValues);
    DDX_Check(pDX, IDC_TRANSPARENT, m_bTransparent);
    DDX_CBIndex(pDX, IDC_STYLE_AUTO, m_nStyle[0]);
    DDX_CBIndex(pDX, IDC_WIDTH_AUTO, m_nWidth[0]);
    DDX_CBIndex(pDX, IDC_STYLE_UPPER, m_nStyle[1]);
    DDX_CBIndex(pDX, IDC_WIDTH_UPPER, m_nWidth[1]);
    DDX_CBIndex(pDX, IDC_STYLE_LOWER, m_nStyle[2]);
    DDX_CBIndex(pDX, IDC_WIDTH_LOWER, m_nWidth[2]);
    // Entry i of the decimals list is the text "i", so the stored index is the number of decimals
    // itself.
    DDX_CBIndex(pDX, IDC_DECIMALS, m_nDecimals);
    DDX_CBIndex(pDX, IDC_CURVE_TYPE, m_nCurveType);
}

bool CStatisticsStylesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const char* t : kCurveTypes)
        m_comboCurveType.AddString(t);
    // The list only gets its entries after the base call, so the selection is set here. A stored
    // type outside 0..6 shows as the first entry.
    m_comboCurveType.SetCurSel(m_nCurveType >= 0 && m_nCurveType < 7 ? m_nCurveType : 0);
    return true;
}

void CStatisticsStylesDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis)
{
    // Only the colour swatch buttons have map entries; any other owner-drawn control is left to
    // the base class.
    const auto it = m_colors.find(id);
    if (it != m_colors.end()) {
        FillOwnerDrawnControl(this, static_cast<COLORREF>(it->second), dis);
        return;
    }
    CDialog::OnDrawItem(id, dis);
}

void CStatisticsStylesDlg::PickColor(int id)
{
    CColorDialog dlg(static_cast<COLORREF>(m_colors[id]), CC_FULLOPEN, this);
    if (dlg.DoModal() == IDOK) {
        // Invalidate repaints the dialog, so the swatch shows the new colour at once.
        m_colors[id] = static_cast<int>(dlg.GetColor());
        Invalidate();
    }
}

void CStatisticsStylesDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }

namespace {
namespace TAVELO_UNITY_ID {
const char* const kNames[] = {"AutoStat", "Upper", "Lower"};
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Writes nine entries: colour, style and width for AutoStat, then Upper, then Lower. Colours are
// written as unsigned decimals.
bool CStatisticsStylesDlg::WriteSetup(std::ostream& os)
{
    for (int i = 0; i < 3; ++i) {
        const CString name(kNames[i]);
        WriteSetupEntry("Statistics_LineCol_" + name, CString::Formatted("%u", static_cast<unsigned>(GetLineColor(i))), os);
        WriteSetupInt("Statistics_LineStyle_" + name, m_nStyle[static_cast<size_t>(i)], os);
        WriteSetupInt("Statistics_LineWidth_" + name, m_nWidth[static_cast<size_t>(i)], os);
    }
    return !os.bad();
}

bool CStatisticsStylesDlg::ReadSetup(std::istream& is)
{
    try {
        for (int i = 0; i < 3; ++i) {
            // The colour is read as a number and narrowed through unsigned, matching the unsigned
            // decimal that WriteSetup writes.
            m_colors[kColorIds[static_cast<size_t>(i)]] = static_cast<int>(static_cast<unsigned>(ReadNextSetupDouble(is)));
            m_nStyle[static_cast<size_t>(i)] = ReadNextSetupInt(is);
            m_nWidth[static_cast<size_t>(i)] = ReadNextSetupInt(is);
        }
    } catch (const InvalidConfigFileException&) {
        // Values read before the failing one stay assigned. The fail bit tells the caller that the
        // section was cut short.
        is.setstate(std::ios::failbit);
        return false;
    }
    return !is.bad();
}

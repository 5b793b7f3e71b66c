/*
 * Edits the 20 rows of a curve style table. Each row has an owner-drawn colour button and, except
 * the last, a style combo whose 50 entries cross widths 1..10 with five line patterns.
 * OnInitDialog copies a set table into the members before the base class exchanges them with the
 * controls. OnOK writes them back only to a set table. WriteSetup and ReadSetup keep the same
 * members as a "PlotStyle_" section in a fixed order, so reading depends on the writer's order,
 * not on the keys. The Guidelines, Limit Curves and Statistics buttons only run callbacks the
 * caller supplies.
 */
#include "plotsettings/CCurveStylesDlg.h"

#include <istream>
#include <ostream>

#include "core/InvalidConfigFileException.h"
#include "core/SetupLines.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CColorDialog.h"
#include "framework/CDialogTemplate.h"
#include "plot/CCurveStyleTable.h"
#include "plotsettings/FillOwnerDrawnControl.h"

// OnColorButton finds a row by matching against this table; ON_COMMAND_RANGE also covers other ids
// in 1167..1243, such as the combos, which match no row and are ignored.
const std::array<int, CCurveStylesDlg::kRows> CCurveStylesDlg::kButtonIds = {1167, 1172, 1184, 1187, 1190, 1196, 1199, 1202, 1205, 1208,
                                                 1210, 1216, 1219, 1222, 1225, 1231, 1234, 1237, 1240, 1243};
// The trailing 0 marks row 19 as having no style combo; rowItem skips it, and the style loops stop
// at kRows - 1.
const std::array<int, CCurveStylesDlg::kRows> CCurveStylesDlg::kComboIds = {1168, 1182, 1185, 1188, 1191, 1197, 1200, 1203, 1206, 1209,
                                                1212, 1218, 1221, 1224, 1227, 1233, 1236, 1239, 1242, 0};
const char* const CCurveStylesDlg::kRowLabels[CCurveStylesDlg::kRows] = {
    "Curve 1", "Curve 2", "Curve 3", "Curve 4", "Curve 5", "Curve 6", "Button 1 / Curve 7", "Button 2 / Curve 8",
    "Button 3 / Curve 9", "Button 4/ Curve 10", "Button 5/ Curve 11", "Button 6/ Curve 12", "Button 7/ Curve 13",
    "Button 8/ Curve 14", "Button 9/ Curve 15", "Button10/ Curve16", " TimeWindow Start", " TimeWindow End",
    " TimeWindow Shape", "Freq. Res. Line"};

namespace {
namespace TAVELO_UNITY_ID {
using D = CCurveStylesDlg;
CString fmt(const char* format, int value)
{
    CString s;
    s.Format(format, value);
    return s;
}

const char* const kStyleNames[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};

// Width is the outer loop, so an index is (width - 1) * 5 + pattern; for example, "3 (Dot)" is (3
// - 1) * 5 + 2 = 12, which is the value m_nStyle holds.
std::vector<CString> styleList()
{
    std::vector<CString> list;
    for (int width = 1; width <= 10; ++width)
        for (const char* name : kStyleNames)
            list.push_back(fmt("%d", width) + " (" + name + ")");
    return list;
}

// Index i shows i + 1, which is why OnInitDialog subtracts 1 from the table's wrap count and OnOK
// adds it back.
std::vector<CString> numbers(int last)
{
    std::vector<CString> list;
    for (int i = 1; i <= last; ++i)
        list.push_back(fmt("%d", i));
    return list;
}

// Each label's id is IDC_ROW_LABEL + row so that ApplyRowEnabling can grey it with its row.
DlgItem rowItem(int row)
{
    std::vector<DlgItem> items = {rc::LTEXT(D::IDC_ROW_LABEL + row, D::kRowLabels[row]),
                                      rc::OWNERDRAWBUTTON(D::kButtonIds[static_cast<size_t>(row)])};
    if (D::kComboIds[static_cast<size_t>(row)] != 0)
        items.push_back(rc::COMBOBOX(D::kComboIds[static_cast<size_t>(row)], CBS_DROPDOWNLIST, styleList(), 30));
    return rc::ROW(items);
}

std::vector<DlgItem> rows(int first, int last)
{
    std::vector<DlgItem> list;
    for (int r = first; r <= last; ++r)
        list.push_back(rowItem(r));
    return list;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD,
    "Curve Styles and Colors (applies to all plots in active window)", {
    rc::ROW({
        rc::GROUPBOX("Curves", {rc::COLUMN(rows(0, 9))}),
        rc::GROUPBOX("Curves and lines", {rc::COLUMN(rows(10, 19))}),
    }),
    rc::ROW({
        rc::LTEXT(IDC_STATIC, "Repeat curve styles after"),
        rc::COMBOBOX(D::IDC_REPEAT, CBS_DROPDOWNLIST, numbers(16)),
        rc::AUTOCHECKBOX(D::IDC_USE_DEFAULT, "Use Default Colors and Linestyles"),
        rc::COMBOBOX(D::IDC_PLOT_SELECTION, CBS_DROPDOWNLIST,
                     {"In neither plot", "In upper plot only", "In lower plot only", "In both plots"}),
    }),
    rc::GROUPBOX("Active plot type curve styles", {
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Curve type:"), rc::COMBOBOX(D::IDC_CURVE_TYPE, CBS_DROPDOWNLIST))}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_EMPHASISE, "Emphasise active curve using width:"),
                 rc::COMBOBOX(D::IDC_EMPHASISE_WIDTH, CBS_DROPDOWNLIST, numbers(10))}),
        rc::AUTOCHECKBOX(D::IDC_COLOR_EACH_POINT, "&Color each point"),
    }),
    rc::AUTOCHECKBOX(D::IDC_APPLY_TO_ALL, "&Apply color changes to all windows"),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_GUIDELINES, "Guidelines..."), rc::PUSHBUTTON(D::IDC_LIMIT_CURVES, "Limit Curves..."),
                 rc::PUSHBUTTON(D::IDC_STATISTICS, "Statistics..."), rc::DEFPUSHBUTTON(IDOK, "OK"),
                 rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// The curve types of the advanced layout, in its list order.
const char* const kCurveTypes[] = {"Line ", "Bar, zero as origin", "Bar", "Area", "Point", "Very Thin Bar", "Fast Line"};
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CCurveStylesDlg, CDialog)
    ON_WM_DRAWITEM()
    ON_BN_CLICKED(IDC_USE_DEFAULT, ApplyRowEnabling)
    ON_CBN_SELCHANGE(IDC_REPEAT, OnRepeatChange)
    ON_BN_CLICKED(IDC_GUIDELINES, OnGuidelines)
    ON_BN_CLICKED(IDC_LIMIT_CURVES, OnLimitCurves)
    ON_BN_CLICKED(IDC_STATISTICS, OnStatistics)
    ON_BN_CLICKED(IDHELP, OnHelp)
    ON_COMMAND_RANGE(1167, 1243, OnColorButton)
END_MESSAGE_MAP()

CCurveStylesDlg::CCurveStylesDlg(CWnd* parent) : CDialog(IDD, parent) { m_nStyle.fill(-1); }

// For example, repeatIndex 2 (the combo shows "3") keeps rows 0..2 enabled and greys rows 3..5; -1
// (no selection) counts as 10000, so only useDefault greys them.
bool CCurveStylesDlg::RowEnabled(int row, bool useDefault, int repeatIndex)
{
    if (row < 0 || row > 5)
        return true;
    const int n = repeatIndex < 0 ? 10000 : repeatIndex;
    return !useDefault && n >= row;
}

void CCurveStylesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EMPHASISE_WIDTH, m_comboWidth);
    DDX_Control(pDX, IDC_CURVE_TYPE, m_comboCurveType);
    DDX_Control(pDX, IDC_REPEAT, m_comboRepeat);
    // Row 19 has no combo, so its style is not exchanged.
    for (int r = 0; r < kRows - 1; ++r)
        DDX_CBIndex(pDX, kComboIds[static_cast<size_t>(r)], m_nStyle[static_cast<size_t>(r)]);
    DDX_CBIndex(pDX, IDC_REPEAT, m_nRepeatIndex);
    DDX_Check(pDX, IDC_USE_DEFAULT, m_bUseDefault);
    DDX_CBIndex(pDX, IDC_PLOT_SELECTION, m_nPlotSelection);
    DDX_Check(pDX, IDC_APPLY_TO_ALL, m_bApplyToAllWindows);
}

bool CCurveStylesDlg::OnInitDialog()
{
    // The table is read before the base OnInitDialog so the load exchange shows its values;
    // without a table the members keep whatever the caller or ReadSetup put there.
    if (m_pTable) {
        m_bUseDefault = m_pTable->UseDefault() ? 1 : 0;
        m_nRepeatIndex = m_pTable->GetWrapIndex() - 1;
        for (int r = 0; r < kRows; ++r) {
            int colour = 0, code = -1;
            m_pTable->GetStyleCode(r, colour, code);
            m_nColor[static_cast<size_t>(r)] = colour;
            // Row 19's code is dropped; OnOK writes it back as 1.
            if (r < kRows - 1)
                m_nStyle[static_cast<size_t>(r)] = code;
        }
        m_nPlotSelection = m_pTable->GetPlotSelection();
    }
    CDialog::OnInitDialog();
    // Runs after the exchange so the default box and repeat combo already hold the loaded values.
    ApplyRowEnabling();
    // The seven types fill the list in order, so m_nCurveType is their index; out-of-range values
    // show the first entry.
    for (const char* type : kCurveTypes)
        m_comboCurveType.AddString(type);
    m_comboCurveType.SetCurSel(m_nCurveType >= 0 && m_nCurveType < 7 ? m_nCurveType : 0);
    m_comboWidth.SetCurSel(m_nEmphasiseWidth >= 0 && m_nEmphasiseWidth < 10 ? m_nEmphasiseWidth : 0);
    CheckDlgButton(IDC_EMPHASISE, m_bEmphasise ? 1 : 0);
    // These controls are still exchanged, so m_bUseDefault and m_nPlotSelection pass through
    // unchanged because the user cannot reach them.
    for (int id : {IDC_USE_DEFAULT, IDC_PLOT_SELECTION, IDC_COLOR_EACH_POINT})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(SW_HIDE);
    // An empty std::function tests false, so a button with no callback is greyed.
    if (CWnd* w = GetDlgItem(IDC_GUIDELINES))
        w->EnableWindow(static_cast<bool>(m_onGuidelines));
    if (CWnd* w = GetDlgItem(IDC_LIMIT_CURVES))
        w->EnableWindow(static_cast<bool>(m_onLimitCurves));
    if (CWnd* w = GetDlgItem(IDC_STATISTICS))
        w->EnableWindow(static_cast<bool>(m_onStatistics));
    return true;
}

void CCurveStylesDlg::OnOK()
{
    // A failed exchange keeps the dialog open and leaves the table untouched.
    if (!UpdateData(true))
        return;
    if (m_pTable) {
        m_pTable->SetUseDefault(m_bUseDefault);
        m_pTable->SetWrapIndex(m_nRepeatIndex + 1);
        m_pTable->SetPlotSelection(m_nPlotSelection);
        for (int r = 0; r < kRows - 1; ++r)
            m_pTable->SetStyle(r, m_nColor[static_cast<size_t>(r)], m_nStyle[static_cast<size_t>(r)]);
        // The last row has no style combo and always gets style code 1.
        m_pTable->SetStyle(kRows - 1, m_nColor[kRows - 1], 1);
    }
    // These three are not in DoDataExchange, so they are read here, after the controls have been
    // saved.
    m_nCurveType = m_comboCurveType.GetCurSel();
    m_nEmphasiseWidth = m_comboWidth.GetCurSel();
    m_bEmphasise = IsDlgButtonChecked(IDC_EMPHASISE) ? 1 : 0;
    EndDialog(IDOK);
}

void CCurveStylesDlg::ApplyRowEnabling()
{
    const bool useDefault = IsDlgButtonChecked(IDC_USE_DEFAULT) != 0;
    // No selection gives -1, which RowEnabled treats as all rows enabled.
    const int n = m_comboRepeat.GetCurSel();
    for (int r = 0; r <= 5; ++r) {
        const bool on = RowEnabled(r, useDefault, n);
        for (int id : {kButtonIds[static_cast<size_t>(r)], kComboIds[static_cast<size_t>(r)], IDC_ROW_LABEL + r})
            if (CWnd* w = GetDlgItem(id))
                w->EnableWindow(on);
    }
}

void CCurveStylesDlg::OnRepeatChange() { ApplyRowEnabling(); }

void CCurveStylesDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis)
{
    for (int r = 0; r < kRows; ++r)
        if (kButtonIds[static_cast<size_t>(r)] == id) {
            // Fills a colour button with its row's colour; any other owner-drawn id goes to the
            // base class.
            FillOwnerDrawnControl(this, static_cast<COLORREF>(m_nColor[static_cast<size_t>(r)]), dis);
            return;
        }
    CDialog::OnDrawItem(id, dis);
}

void CCurveStylesDlg::OnColorButton(unsigned id)
{
    for (int r = 0; r < kRows; ++r) {
        if (kButtonIds[static_cast<size_t>(r)] != static_cast<int>(id))
            continue;
        // The chooser's custom colours are the dialog's own rows: defining one recolours a curve.
        std::array<COLORREF, 16> custom{};
        // Custom slot i holds row i's colour for rows 0..15; rows 16..19 have no slot.
        for (size_t i = 0; i < custom.size(); ++i)
            custom[i] = static_cast<COLORREF>(m_nColor[i]);
        CColorDialog dlg(static_cast<COLORREF>(m_nColor[static_cast<size_t>(r)]), CC_FULLOPEN, this);
        dlg.m_cc.lpCustColors = custom.data();
        if (dlg.DoModal() == IDOK) {
            for (size_t i = 0; i < custom.size(); ++i)
                m_nColor[i] = static_cast<int>(custom[i]);
            // Written after the slots are copied back, so for rows 0..15 the chosen colour wins
            // over whatever the user left in that row's own slot.
            m_nColor[static_cast<size_t>(r)] = static_cast<int>(dlg.GetColor());
            // Repaints the owner-drawn buttons with the new colours.
            Invalidate();
        }
        return;
    }
}

// Also reached only when a callback exists, since the button is greyed otherwise.
void CCurveStylesDlg::OnGuidelines()
{
    if (m_onGuidelines)
        m_onGuidelines();
}

void CCurveStylesDlg::OnLimitCurves()
{
    if (m_onLimitCurves)
        m_onLimitCurves();
}

void CCurveStylesDlg::OnStatistics()
{
    if (m_onStatistics)
        m_onStatistics();
}

void CCurveStylesDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }

namespace {
namespace TAVELO_UNITY_ID {
// Row order of the section: the three time-window lines, then curves 1..16.
const int kSectionRows[] = {16, 17, 18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Keys for the first three entries of kSectionRows; the others are numbered from 1.
const char* const kSectionKeys[] = {"PlotStyle_LineStyleFFTStart", "PlotStyle_LineStyleFFTEnd",
                                    "PlotStyle_LineStyleFFTShape"};
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// For k >= 3 the key number is k - 2, so row 0 is written as "PlotStyle_LineStyle1". Row 19's
// style is not written. Colours for all 20 rows follow the four scalars.
bool CCurveStylesDlg::WriteSetup(std::ostream& os) const
{
    if (os.bad())
        return false;
    for (size_t k = 0; k < std::size(kSectionRows); ++k) {
        const CString key = k < 3 ? CString(kSectionKeys[k]) : fmt("PlotStyle_LineStyle%d", static_cast<int>(k) - 2);
        WriteSetupInt(key, m_nStyle[static_cast<size_t>(kSectionRows[k])], os);
    }
    WriteSetupInt("PlotStyle_UseDefault", m_bUseDefault, os);
    WriteSetupInt("PlotStyle_WrapIndex", m_nRepeatIndex, os);
    WriteSetupInt("PlotStyle_PlotSelection", m_nPlotSelection, os);
    // Always 0; ReadSetup reads and discards this value.
    WriteSetupInt("PlotStyle_ActiveWidth", 0, os);
    for (int r = 0; r < kRows; ++r)
        WriteSetupEntry(fmt("PlotStyle_Color%d", r),
                        fmt("%u", m_nColor[static_cast<size_t>(r)]), os);
    // Only badbit fails the write; a failbit alone still returns true.
    return !os.bad();
}

// Values are read by position with the keys ignored, in exactly WriteSetup's order; a change to
// one needs the same change in the other.
bool CCurveStylesDlg::ReadSetup(std::istream& is)
{
    if (is.bad())
        return false;
    try {
        for (int row : kSectionRows)
            m_nStyle[static_cast<size_t>(row)] = ReadNextSetupInt(is);
        m_bUseDefault = ReadNextSetupInt(is);
        m_nRepeatIndex = ReadNextSetupInt(is);
        m_nPlotSelection = ReadNextSetupInt(is);
        // Skips the "PlotStyle_ActiveWidth" value.
        ReadNextSetupInt(is);
        for (int r = 0; r < kRows; ++r)
            m_nColor[static_cast<size_t>(r)] = static_cast<int>(static_cast<unsigned>(ReadNextSetupDouble(is)));
    } catch (const InvalidConfigFileException&) {
        // Members read before the failing entry keep their new values; only the stream is marked
        // failed.
        is.setstate(std::ios::failbit);
        return false;
    }
    return !is.bad();
}

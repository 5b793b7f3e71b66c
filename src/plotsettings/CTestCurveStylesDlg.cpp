/*
 * Edits the colours, line widths and styles of the upper and lower limit curves and of the curve
 * parts outside them, plus a background colour used when a test fails. m_colors is keyed by colour
 * button id and filled for all five ids by the constructor. PickColor changes one entry, and
 * OnDrawItem paints each swatch from it. Styles and widths are index arrays exchanged by
 * DoDataExchange. The values are saved in two sections: WriteSetup/ReadSetup cover the background
 * and the two limit lines, and the Extended pair covers the above and below parts. Each reader
 * expects the order its writer uses.
 */
#include "plotsettings/CTestCurveStylesDlg.h"

#include <istream>
#include <ostream>

#include "core/InvalidConfigFileException.h"
#include "core/SetupLines.h"
#include "framework/CColorDialog.h"
#include "framework/CDialogTemplate.h"
#include "plotsettings/FillOwnerDrawnControl.h"

// Style and width arrays have no background slot, so their index 2 is the part above, while
// position 2 here is the background.
const std::array<int, 5> CTestCurveStylesDlg::kColorIds = {IDC_COLOR_UPPER, IDC_COLOR_LOWER, IDC_COLOR_BACKGROUND, IDC_COLOR_ABOVE,
                                         IDC_COLOR_BELOW};

namespace {
namespace TAVELO_UNITY_ID {
using D = CTestCurveStylesDlg;
const std::vector<CString> kStyles = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Small Dots"};
const std::vector<CString> kWidths = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// Builds one row: label, owner-drawn colour swatch, width list and style list. The ids tie the row
// to the message map and to DoDataExchange.
DlgItem row(const char* label, int colour, int width, int style)
{
    return rc::ROW({rc::LTEXT(IDC_STATIC, label), rc::OWNERDRAWBUTTON(colour), rc::COMBOBOX(width, CBS_DROPDOWNLIST, kWidths),
                    rc::COMBOBOX(style, CBS_DROPDOWNLIST, kStyles)});
}

// The background row has only a swatch; the background has no width or style.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Test Curve Styles and Colors", {
    rc::GROUPBOX("Curves", {
        row("Upper limit curve", D::IDC_COLOR_UPPER, D::IDC_WIDTH_UPPER, D::IDC_STYLE_UPPER),
        row("Lower limit curve", D::IDC_COLOR_LOWER, D::IDC_WIDTH_LOWER, D::IDC_STYLE_LOWER),
        row("Part above upper limit", D::IDC_COLOR_ABOVE, D::IDC_WIDTH_ABOVE, D::IDC_STYLE_ABOVE),
        row("Part below lower limit", D::IDC_COLOR_BELOW, D::IDC_WIDTH_BELOW, D::IDC_STYLE_BELOW),
        rc::ROW({rc::LTEXT(IDC_STATIC, "Background color if test fails"), rc::OWNERDRAWBUTTON(D::IDC_COLOR_BACKGROUND)}),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Each of the five swatches opens the colour picker for its own id. Swatch painting goes through
// OnDrawItem.
BEGIN_MESSAGE_MAP(CTestCurveStylesDlg, CDialog)
    ON_WM_DRAWITEM()
    ON_BN_CLICKED(IDC_COLOR_UPPER, OnColorUpper)
    ON_BN_CLICKED(IDC_COLOR_LOWER, OnColorLower)
    ON_BN_CLICKED(IDC_COLOR_ABOVE, OnColorAbove)
    ON_BN_CLICKED(IDC_COLOR_BELOW, OnColorBelow)
    ON_BN_CLICKED(IDC_COLOR_BACKGROUND, OnColorBackground)
END_MESSAGE_MAP()

CTestCurveStylesDlg::CTestCurveStylesDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // Entry i of the list: red = green = i x 255 x 0.2, blue 255.
    for (size_t i = 0; i < kColorIds.size(); ++i) {
        // i = 0 gives v = 0, so 0xFF0000; i = 1 gives v = 51, so 0xFF3333. Each later id gets a
        // lighter value.
        const int v = static_cast<int>(static_cast<double>(i) * 255 * 0.2);
        m_colors[kColorIds[i]] = 0xFF0000 | v << 8 | v;
    }
}

void CTestCurveStylesDlg::DoDataExchange(CDataExchange* pDX)
{
    // A stored style or width outside its list (six styles, ten widths) shows as the first entry
    // instead of no entry, which OK would store as -1.
    for (int& w : m_nWidth)
        if (w < 0 || w > 9)
            w = 0;
    for (int& st : m_nStyle)
        if (st < 0 || st > 5)
            st = 0;
    // Unlike the statistics dialog, an out-of-range width here falls back to index 0.
    CDialog::DoDataExchange(pDX);
    // Position k in both tables matches m_nStyle[k] and m_nWidth[k]: upper, lower, above, below.
    const int widths[] = {IDC_WIDTH_UPPER, IDC_WIDTH_LOWER, IDC_WIDTH_ABOVE, IDC_WIDTH_BELOW};
    const int styles[] = {IDC_STYLE_UPPER, IDC_STYLE_LOWER, IDC_STYLE_ABOVE, IDC_STYLE_BELOW};
    for (size_t k = 0; k < 4; ++k) {
        DDX_CBIndex(pDX, styles[k], m_nStyle[k]);
        DDX_CBIndex(pDX, widths[k], m_nWidth[k]);
    }
}

void CTestCurveStylesDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis)
{
    // Only the five colour swatches are in the map; other owner-drawn items go to the base class.
    const auto it = m_colors.find(id);
    if (it != m_colors.end()) {
        FillOwnerDrawnControl(this, static_cast<COLORREF>(it->second), dis);
        return;
    }
    CDialog::OnDrawItem(id, dis);
}

void CTestCurveStylesDlg::PickColor(int id)
{
    // The pick counts at once, whichever way the dialog closes.
    CColorDialog dlg(static_cast<COLORREF>(m_colors[id]), CC_FULLOPEN, this);
    if (dlg.DoModal() == IDOK) {
        // The new colour is stored under the swatch's id, and Invalidate repaints the swatch.
        m_colors[id] = static_cast<int>(dlg.GetColor());
        Invalidate();
    }
}

namespace {
namespace TAVELO_UNITY_ID {
// Colours are written as unsigned decimal text; ReadColour reads them back as a number and narrows
// through unsigned.
void WriteColour(const char* key, int colour, std::ostream& os)
{
    WriteSetupEntry(key, CString::Formatted("%u", static_cast<unsigned>(colour)), os);
}
int ReadColour(std::istream& is) { return static_cast<int>(static_cast<unsigned>(ReadNextSetupDouble(is))); }
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

bool CTestCurveStylesDlg::WriteSetup(std::ostream& os)
{
    // Seven entries: background colour, then colour, style and width of the upper limit curve,
    // then the same for the lower limit curve.
    WriteColour("LimitError_BKColour", GetBackgroundColor(), os);
    WriteColour("LimitError_LineCol_Upper", m_colors[IDC_COLOR_UPPER], os);
    WriteSetupInt("LimitError_LineStyle_Upper", m_nStyle[0], os);
    WriteSetupInt("LimitError_LineWidth_Upper", m_nWidth[0], os);
    WriteColour("LimitError_LineCol_Lower", m_colors[IDC_COLOR_LOWER], os);
    WriteSetupInt("LimitError_LineStyle_Lower", m_nStyle[1], os);
    WriteSetupInt("LimitError_LineWidth_Lower", m_nWidth[1], os);
    return !os.bad();
}

// Reads the seven values in WriteSetup's order. On an invalid entry, the values read so far are
// kept, the stream is marked failed and false is returned.
bool CTestCurveStylesDlg::ReadSetup(std::istream& is)
{
    try {
        m_colors[IDC_COLOR_BACKGROUND] = ReadColour(is);
        m_colors[IDC_COLOR_UPPER] = ReadColour(is);
        m_nStyle[0] = ReadNextSetupInt(is);
        m_nWidth[0] = ReadNextSetupInt(is);
        m_colors[IDC_COLOR_LOWER] = ReadColour(is);
        m_nStyle[1] = ReadNextSetupInt(is);
        m_nWidth[1] = ReadNextSetupInt(is);
    } catch (const InvalidConfigFileException&) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return !is.bad();
}

// Six entries for the part above the upper limit (index 2) and the part below the lower limit
// (index 3), each as colour, style and width.
bool CTestCurveStylesDlg::WriteSetupExtended(std::ostream& os)
{
    WriteColour("LimitError_LineCol_UpperAbove", m_colors[IDC_COLOR_ABOVE], os);
    WriteSetupInt("LimitError_LineStyle_UpperAbove", m_nStyle[2], os);
    WriteSetupInt("LimitError_LineWidth_UpperAbove", m_nWidth[2], os);
    WriteColour("LimitError_LineCol_LowerBelow", m_colors[IDC_COLOR_BELOW], os);
    WriteSetupInt("LimitError_LineStyle_LowerBelow", m_nStyle[3], os);
    WriteSetupInt("LimitError_LineWidth_LowerBelow", m_nWidth[3], os);
    return !os.bad();
}

bool CTestCurveStylesDlg::ReadSetupExtended(std::istream& is)
{
    try {
        // Same order as WriteSetupExtended. An earlier failure leaves the values read so far in
        // place.
        m_colors[IDC_COLOR_ABOVE] = ReadColour(is);
        m_nStyle[2] = ReadNextSetupInt(is);
        m_nWidth[2] = ReadNextSetupInt(is);
        m_colors[IDC_COLOR_BELOW] = ReadColour(is);
        m_nStyle[3] = ReadNextSetupInt(is);
        m_nWidth[3] = ReadNextSetupInt(is);
    } catch (const InvalidConfigFileException&) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return !is.bad();
}

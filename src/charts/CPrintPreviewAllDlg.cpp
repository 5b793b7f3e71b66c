/*
 * Prints or previews every chart on one page and puts each chart back afterwards. SaveCharts
 * records each chart's printer settings in m_saved and gives white-background charts print
 * colours. Layout turns the charts' screen positions into page margins through LayOut. ApplyDetail
 * gives every chart the negated slider value and refills the preview panel. Restore copies the
 * recorded settings and colours back and empties m_saved. Everything between SaveCharts and
 * Restore works only on m_saved, so SaveCharts must run first; DoModal keeps that order in both
 * preview and print mode.
 */
#include "charts/CPrintPreviewAllDlg.h"

#include <QWidget>
#include <algorithm>

#include "chart/ui/ChartPrintPanel.h"
#include "chart/ui/ChartWidget.h"
#include "framework/AfxConstants.h"
#include "framework/AfxStrings.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CSliderCtrl.h"
#include "framework/MessageMap.h"
#include "platform/ProfileStore.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CPrintPreviewAllDlg;
// The preview panel sits on top, then the slider with its number box, then the Print, OK and
// Cancel buttons.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Print Preview All", {
    rc::CONTROL(D::IDC_PANEL, ChartPrintPanel::kWindowClass, 0, 60),
    rc::ROW({rc::LTEXT(IDC_STATIC, "Detail level"), rc::SLIDER(D::IDC_SLIDER), rc::EDITTEXT(D::IDC_DETAIL, ES_AUTOHSCROLL, 5)}),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_PRINT, "&Print"), rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
// The slider position is loaded from this section and key in the constructor and written back on
// OK and after print-mode printing.
constexpr const char* kSection = "Tavelo";
constexpr const char* kDetailKey = "Printer detail";
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Every horizontal scroll message comes to OnHScroll, which ignores any source other than the
// slider.
BEGIN_MESSAGE_MAP(CPrintPreviewAllDlg, CDialog)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_PRINT, OnPrint)
END_MESSAGE_MAP()

CPrintPreviewAllDlg::CPrintPreviewAllDlg(std::vector<Entry> charts, bool preview, const PrintAnswer& printer,
                                         CWnd* parent)
    : CDialog(IDD, parent), m_bPreview(preview), m_entries(std::move(charts)), m_printer(printer)
{
    // Registered before the dialog is created, because the panel control in the template is
    // created from this window class.
    ChartPrintPanel::RegisterWindowClass();
    // A missing value gives 0, and a stored value outside the slider's range is pulled in, so 250
    // becomes 100.
    m_nDetail = std::clamp(ProfileStore::instance().GetProfileInt(kSection, kDetailKey, 0), -100, 100);
}

std::vector<CPrintPreviewAllDlg::Margins> CPrintPreviewAllDlg::LayOut(const std::vector<CRect>& rects,
                                                                      double pageWidth, double pageHeight)
{
    std::vector<Margins> out;
    if (rects.empty())
        return out;
    // The bounding box of all rectangles is the on-screen arrangement that gets scaled onto the
    // page.
    int left = rects[0].left, top = rects[0].top, right = rects[0].right, bottom = rects[0].bottom;
    for (const CRect& r : rects) {
        left = std::min(left, static_cast<int>(r.left));
        top = std::min(top, static_cast<int>(r.top));
        right = std::max(right, static_cast<int>(r.right));
        bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    const double W = right - left, H = bottom - top;
    // Nothing on screen to arrange, or no page: every chart keeps the whole usable page.
    const bool degenerate = W <= 0 || H <= 0 || pageWidth <= 0 || pageHeight <= 0;
    // e compares the arrangement's height-to-width ratio with the page's (the 0.9 factors cancel);
    // above 1 the arrangement is relatively taller than the page.
    const double e = degenerate ? 1.0 : (H * 0.9 * pageWidth) / (W * 0.9 * pageHeight);
    // Only one axis shrinks, so proportions are kept. Example: a 200 x 100 box on a 100 x 100 page
    // gives e = 0.5, sx = 1 and sy = 0.5, so the charts fill the width and half the height.
    const double sx = e > 1 ? 1.0 / e : 1.0;
    const double sy = e > 1 ? 1.0 : e;
    for (const CRect& r : rects) {
        double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (!degenerate) {
            x0 = (r.left - left) * sx / W;
            x1 = x0 + sx * (r.right - r.left) / W;
            y0 = (r.top - top) * sy / H;
            y1 = y0 + sy * (r.bottom - r.top) / H;
        }
        // Fractions are mapped into the middle 90 % of the page and truncated to whole percent;
        // right and bottom are measured from the far edge. In the example the left chart gets
        // margins of about 5, 5, 50, 50.
        out.push_back({static_cast<int>((x0 * 0.9 + 0.05) * 100), static_cast<int>((y0 * 0.9 + 0.05) * 100),
                       static_cast<int>(100 - (x1 * 0.9 + 0.05) * 100), static_cast<int>(100 - (y1 * 0.9 + 0.05) * 100)});
    }
    return out;
}

// Entries without a chart are skipped, so m_saved can be shorter than m_entries.
void CPrintPreviewAllDlg::SaveCharts()
{
    m_saved.clear();
    for (const Entry& e : m_entries) {
        if (!e.chart)
            continue;
        // The printer settings are copied before Layout and ApplyDetail change them, so Restore
        // can bring them back.
        Saved s{e.chart, {}, e.whiteBackground, e.chart->Model().printer};
        if (e.whiteBackground)
            SwapChartColors(s.colours, e.chart->Model(), true);
        m_saved.push_back(s);
    }
}

// Global coordinates let charts from different windows be placed relative to one another.
void CPrintPreviewAllDlg::Layout()
{
    std::vector<CRect> rects;
    for (const Saved& s : m_saved) {
        const QPoint at = s.chart->mapToGlobal(QPoint(0, 0));
        rects.emplace_back(at.x(), at.y(), at.x() + s.chart->width(), at.y() + s.chart->height());
    }
    double pw = 0, ph = 0;
    // With a zero page size, LayOut gives every chart the whole usable page.
    ChartPrintPanel::PageSize(m_printer, pw, ph);
    const std::vector<Margins> margins = LayOut(rects, pw, ph);
    // LayOut returns one margin set per rectangle in the same order, so index i fits m_saved[i].
    for (size_t i = 0; i < m_saved.size(); ++i) {
        ChartModel::Printer& p = m_saved[i].chart->Model().printer;
        p.marginLeft = margins[i].left;
        p.marginTop = margins[i].top;
        p.marginRight = margins[i].right;
        p.marginBottom = margins[i].bottom;
    }
}

ChartPrintPanel* CPrintPreviewAllDlg::Panel() const
{
    CWnd* item = GetDlgItem(IDC_PANEL);
    return item ? dynamic_cast<ChartPrintPanel*>(item->GetSafeHwnd()) : nullptr;
}

// The panel is cleared and refilled, so it holds exactly the saved charts. Charts print at the
// negated position: slider 30 gives detail -30.
void CPrintPreviewAllDlg::ApplyDetail(int detail)
{
    ChartPrintPanel* panel = Panel();
    if (panel)
        panel->ClearCharts();
    for (const Saved& s : m_saved) {
        s.chart->Model().printer.detail = -detail;
        if (panel)
            panel->AddChart(s.chart);
    }
}

void CPrintPreviewAllDlg::Restore()
{
    // The colours are swapped back only where they were swapped in, using the values SaveCharts
    // kept.
    for (Saved& s : m_saved) {
        s.chart->Model().printer = s.printer;
        if (s.whiteBackground)
            SwapChartColors(s.colours, s.chart->Model(), false);
    }
    // Clearing m_saved makes a second Restore do nothing.
    m_saved.clear();
}

// A separate panel does the printing, so it works in print mode, where no dialog window exists.
bool CPrintPreviewAllDlg::PrintPage() const
{
    std::vector<ChartWidget*> charts;
    for (const Saved& s : m_saved)
        charts.push_back(s.chart);
    ChartPrintPanel printing;
    for (ChartWidget* c : charts)
        printing.AddChart(c);
    return printing.Print(m_printer);
}

int CPrintPreviewAllDlg::DoModal()
{
    if (!m_bPreview) {
        // Print mode: the page is laid out and printed at once, then put back as after OK.
        SaveCharts();
        Layout();
        ApplyDetail(m_nDetail);
        const bool printed = PrintPage();
        Restore();
        // The message comes after Restore, so the charts are already back when the user sees it.
        if (!printed)
            AfxMessageBox("The plots could not be printed.", MB_OK | MB_ICONERROR);
        ProfileStore::instance().WriteProfileInt(kSection, kDetailKey, m_nDetail);
        // A failed print is reported as IDCANCEL.
        return printed ? IDOK : IDCANCEL;
    }
    SaveCharts();
    // Layout and detail are applied in OnInitDialog, once the preview panel exists.
    const int result = CDialog::DoModal();
    // The panel is emptied before Restore, so it no longer shows charts whose settings are put
    // back.
    if (ChartPrintPanel* panel = Panel())
        panel->ClearCharts();
    Restore();
    return result;
}

bool CPrintPreviewAllDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))) {
        // The range matches the clamp used when the value is loaded and when the thumb moves.
        slider->SetRange(-100, 100);
        slider->SetTicFreq(10);
        slider->SetPos(m_nDetail);
    }
    // Orientation is set before layout and the first repaint, so the preview shows the page as it
    // will print.
    if (ChartPrintPanel* panel = Panel())
        panel->SetLandscape(m_printer.landscape);
    Layout();
    ApplyDetail(m_nDetail);
    if (ChartPrintPanel* panel = Panel())
        panel->Repaint();
    return true;
}

void CPrintPreviewAllDlg::DoDataExchange(CDataExchange* pDX)
{
    // The box shows the detail as printing uses it: the slider position negated.
    int shown = -m_nDetail;
    DDX_Text(pDX, IDC_DETAIL, shown);
    DDV_MinMaxInt(pDX, shown, -100, 100);
    // Only a value that passed the range check reaches m_nDetail: typing 25 stores -25.
    if (pDX->m_bSaveAndValidate)
        m_nDetail = -shown;
}

void CPrintPreviewAllDlg::OnHScroll(unsigned code, unsigned, CWnd* slider)
{
    if (!slider || slider->GetDlgCtrlID() != IDC_SLIDER)
        return;
    // The page is drawn again when the thumb is let go, not at every step of a drag.
    if (code == TB_THUMBTRACK)
        return;
    // The box shows the negated position, so position 40 shows -40.
    m_nDetail = std::clamp(static_cast<CSliderCtrl*>(slider)->GetPos(), -100, 100);
    SetDlgItemText(IDC_DETAIL, CString::Formatted("%d", -m_nDetail));
    ApplyDetail(m_nDetail);
    if (ChartPrintPanel* panel = Panel())
        panel->Repaint();
}

void CPrintPreviewAllDlg::OnPrint()
{
    // Prints with the current detail and layout; the dialog stays open.
    if (!PrintPage())
        MessageBox("The plots could not be printed.", nullptr, MB_OK | MB_ICONERROR);
}

void CPrintPreviewAllDlg::OnOK()
{
    // A failed check leaves the dialog open; Cancel never writes the profile.
    if (!UpdateData(true))
        return;
    ProfileStore::instance().WriteProfileInt(kSection, kDetailKey, m_nDetail);
    EndDialog(IDOK);
}

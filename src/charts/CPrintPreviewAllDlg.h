#pragma once
// Prints every plot of every plot window on one page, laid out as the windows stand on the
// screen: each chart's print margins are set so that the page repeats the on-screen arrangement,
// charts of white-background windows take print colours, and a "Detail level" slider scales what
// is drawn. Everything is put back when the dialog ends (OK or Cancel). In print mode the page is
// printed at once and no window shows.
#include <vector>

#include "chart/ChartModel.h"
#include "charts/CChartColors.h"
#include "framework/CDialog.h"
#include "platform/PromptService.h"

class ChartWidget;
class ChartPrintPanel;

class CPrintPreviewAllDlg : public CDialog {
public:
    enum : int {
        IDD = 344,
        IDC_PANEL = 1530,
        IDC_DETAIL = 1532,
        IDC_PRINT = 1533,
        IDC_SLIDER = 1554,
    };
    struct Entry {
        ChartWidget* chart = nullptr;
        bool whiteBackground = false;
    };

    // `printer`: the printer and orientation the page is laid out for and printed with.
    CPrintPreviewAllDlg(std::vector<Entry> charts, bool preview, const PrintAnswer& printer, CWnd* parent = nullptr);

    int DoModal() override;

    int m_nDetail = 0;   // the slider position; the charts print at detail -m_nDetail
    bool m_bPreview;

    // The margins (left, top, right, bottom in percent of the page) that put screen rectangles
    // `rects` onto a page of `pageWidth` x `pageHeight`, keeping the arrangement and its
    // proportions inside the middle 90 % of the page.
    struct Margins {
        int left, top, right, bottom;
        bool operator==(const Margins&) const = default;
    };
    static std::vector<Margins> LayOut(const std::vector<CRect>& rects, double pageWidth, double pageHeight);
    // The page as printing draws it, with the charts as they stand now.
    bool PrintPage() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHScroll(unsigned code, unsigned pos, CWnd* slider);
    void OnPrint();
    DECLARE_MESSAGE_MAP()

private:
    struct Saved {
        ChartWidget* chart;
        CChartColors colours;
        bool whiteBackground;
        ChartModel::Printer printer;
    };
    void SaveCharts();
    void Layout();
    void ApplyDetail(int detail);
    void Restore();
    ChartPrintPanel* Panel() const;

    std::vector<Entry> m_entries;
    std::vector<Saved> m_saved;
    PrintAnswer m_printer;
};

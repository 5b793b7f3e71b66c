#pragma once
// A print-preview panel for several charts on one page: each chart goes into its own rectangle,
// given by its printer margins in percent of the sheet, and is drawn there at its screen size
// times 2^(detail / 50), scaled to fit. Dialogs place it as the control class "TChartPreviewPanel".
#include <QWidget>
#include <vector>

#include "framework/CDC.h"
#include "platform/PromptService.h"

class ChartWidget;
class QPrinter;
class QPrintPreviewWidget;

class ChartPrintPanel : public QWidget {
public:
    static constexpr const char* kWindowClass = "TChartPreviewPanel";
    static void RegisterWindowClass();

    explicit ChartPrintPanel(QWidget* parent = nullptr);
    ~ChartPrintPanel() override;

    void ClearCharts() { charts_.clear(); }
    void AddChart(ChartWidget* chart) { charts_.push_back(chart); }
    const std::vector<ChartWidget*>& Charts() const { return charts_; }
    // Draws the page again with the charts as they stand now.
    void Repaint();
    // The sheet's width and height (in points) for the printer settings given.
    static void PageSize(const PrintAnswer& settings, double& width, double& height);
    // The page orientation the preview shows.
    void SetLandscape(bool landscape);
    // Prints the page; false when the printer cannot be started.
    bool Print(const PrintAnswer& settings) const;

    // The charts drawn into the page rectangle (the whole sheet) by their margins.
    static void DrawCharts(const std::vector<ChartWidget*>& charts, CDC& dc, const CRect& page);

private:
    std::vector<ChartWidget*> charts_;
    QPrinter* printer_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
};

// The plots' calls into their window that read or change the window's own records: the
// frequency-domain settings, the guideline marks, the axis state around chart files, the
// layout-changed mark, markers linked across windows, the run the plots average over, help and
// repainting.
#include <filesystem>

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/MainDocumentHost.h"
#include "core/ui/ShowHelpTopic.h"
#include "engine/CMeasurementEngine.h"
#include "plot/CPlotInfo.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

FreqDomainValues CTaveloView::FreqDomain()
{
    const FreqDomainSettings& fd = m_settings.freqDomain;
    FreqDomainValues v;
    v.average = fd.useTimeConstant;
    v.timeConstant = fd.timeConstantSeconds;
    v.referenceMode = fd.divideUsingRefMeasAsDivisor;
    v.referenceFromFile = fd.divisionMeasurementFromFile != 0;
    v.updateAfterNew = fd.updateRefMeasInMemoryOnMeas;
    if (v.referenceFromFile) {
        v.referenceSet = !fd.referenceMeasFilename.IsEmpty();
        v.referenceTitle = std::filesystem::path(fd.referenceMeasFilename.str()).stem().string().c_str();
    } else {
        // A reference deleted from the document is no reference.
        v.referenceSet = m_data.GetReferenceMeasurement() != nullptr;
        if (v.referenceSet)
            v.referenceTitle = GetReferenceName();
    }
    return v;
}

void CTaveloView::SetFreqDomainReference(int referenceMode, bool updateAfterNew)
{
    m_settings.freqDomain.divideUsingRefMeasAsDivisor = referenceMode;
    m_settings.freqDomain.updateRefMeasInMemoryOnMeas = updateAfterNew;
}

void CTaveloView::GuidelineMarks(bool* shown, int* option)
{
    *shown = m_settings.guidelines.displayNumVal;
    *option = m_settings.guidelines.numValTransparent ? 1 : 0;
}

// A chart file holds the grid lines and minor ticks the user set, never those the window hides
// or sets for its log axes.
void CTaveloView::RestoreAxisState(int n)
{
    RestoreMinorTickCounts(n);
    RestoreGridlines(n);
}

void CTaveloView::ApplyAxisState(int n, bool takeFromChart)
{
    if (takeFromChart) {
        SaveGridlines(n);
        SaveMinorTickCounts(n);
    }
    SetLogAxisMinorTicks(n);
    if (n >= 0 && n < static_cast<int>(m_gridLines.size()) && !m_gridLines[static_cast<size_t>(n)])
        HideGridlines(n);
    else
        RestoreGridlines(n);
}

void CTaveloView::SetLayoutChanged()
{
    m_bLayoutChanged = true;
    MarkLayoutModified();
}

bool CTaveloView::TakeMissingChartFileWarning()
{
    const bool armed = m_bMissingChartFileWarning;
    m_bMissingChartFileWarning = false;
    return armed;
}

void CTaveloView::SyncMarkersInAllViews(int plot)
{
    if (CTaveloDoc* doc = GetTaveloDoc())
        doc->SyncMarkersInAllViews(this, plot);
}

void CTaveloView::SyncMarkerFrom(PlotViewCalls* sourceCalls, int n)
{
    // A marker that cannot follow is left where it is: the source window keeps its own.
    try {
        auto* source = dynamic_cast<CTaveloView*>(sourceCalls);
        CPlot* from = source ? source->m_plots->GetPlot(n) : nullptr;
        if (!from || from->FindCursorTool(0) < 0)
            return;
        const double x = from->GetCursorPoint(0).first;
        const int type = CPlotInfo::GetPlotType(from->GetPlotInfo());
        for (int i = 0; i < m_plots->GetCount(); ++i) {
            CPlot* plot = m_plots->GetPlot(i);
            if (!plot || plot == from || !IsPlotShown(i) || CPlotInfo::GetPlotType(plot->GetPlotInfo()) != type)
                continue;
            SetActivePlot(i, true);
            PlotViewHost::Current().ReloadBars(*this);
            plot->SetCursorPosition(0, x);
            if (ChartTool* tool = plot->Chart().Tool(plot->FindCursorTool(0))) {
                tool->x = x;
                const auto point = plot->GetCursorPoint(0);
                tool->x = point.first;
                tool->y = point.second;
            }
            plot->UpdateReadout();
            plot->Chart().Invalidate();
        }
    } catch (...) {
    }
}

// Ctrl+Alt+R: the active measurement's response becomes the stored frequency-domain reference.
void CTaveloView::SaveFreqReferenceMeasurement() { SetActiveAsFreqReference(); }

void CTaveloView::RefillMeasurementCombos() { PlotViewHost::Current().ReloadBars(*this); }

// A run is on while the sequencer has a target document: a continuous run between its
// measurements counts, a finished one does not.
bool CTaveloView::IsMeasurementRunning() { return MainDocumentHost::Current().GetTargetDocument() != nullptr; }

int CTaveloView::RunBlockLength() { return CMeasurementEngine::Instance().firstBlockLength; }

void CTaveloView::ShowHelpTopic(unsigned topic) { ::ShowHelpTopic(topic, this); }

void CTaveloView::RepaintView()
{
    for (int i = 0; i < m_plots->GetCount(); ++i)
        if (CPlot* plot = m_plots->GetPlot(i))
            plot->Chart().Invalidate();
    if (m_hWnd)
        m_hWnd->update();
}

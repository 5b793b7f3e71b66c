#pragma once
// "Plot Type, Routing and Test Settings": the dialog of a plot window and the store of its plot
// layout (plot count, stacking, plot type per chart, channel selection per chart, the channel
// routed to each chart and each chart's limit test), with its two setup sections.
#include <iosfwd>
#include <vector>

#include "plot/CPlotInfo.h"
#include "core/CChannelRef.h"
#include "framework/CDialog.h"

class CPlot;
class PlotHooks;

class CPlotTypeDlg : public CDialog {
public:
    enum : int {
        IDD = 153,
        IDC_PLOT_COUNT = 1001, IDC_STACK = 1002, IDC_RESIZE = 1003, IDC_RATIO = 1004,
        IDC_STACK_LABEL = 1005, IDC_RESIZE_LABEL = 1006, IDC_RATIO_LABEL = 1007, IDC_RATIO_UNIT = 1008,
        IDC_TEST_OPTIONS = 1009,
        IDC_ROW_PLOT = 1010, IDC_ROW_TYPE = 1020, IDC_ROW_ROUTING = 1030, IDC_ROW_LIMIT = 1040,
        IDC_ROW_EDIT = 1050, IDC_ROW_NEW = 1060,
        IDC_REF_OPERATION = 1070, IDC_UPDATE_AFTER = 1072, IDC_UPDATE_CHANNEL = 1073, IDC_REF_SETTINGS = 1074,
    };
    static constexpr int kCharts = 8;
    static constexpr int kMaxChannels = 24;

    CPlotTypeDlg(CWnd* view, PlotHooks* hooks);

    // ---- what the view and the plots read -------------------------------------------------------
    int GetPlotCount();
    const CPlotInfo* GetPlotTypeInfo(int chart) const;
    int GetPlotType(int chart) const { return InRange(chart) ? m_nPlotType[chart] : 0; }
    void SetPlotType(int chart, int type);
    bool IsLimitTestOn(int chart) const { return InRange(chart) && m_nLimitFlag[chart] != 0; }
    CString GetLimitFilePath(int chart) const;
    // The chart's limit test and its file name under "LimitCurves/".
    void SetLimitTest(int chart, bool on, const CString& file)
    {
        if (InRange(chart)) {
            m_nLimitFlag[chart] = on ? 1 : 0;
            m_strLimitFile[chart] = file;
        }
    }
    std::vector<int> GetChartChannels(int chart) const;
    void SetChartChannel(int chart, int value) { SetChartChannels(chart, {value}); }
    void SetChartChannels(int chart, const std::vector<int>& list);
    CChannelRef GetRoutingRef(int chart);
    bool SetRouting(int chart, const CChannelRef& ref);
    void BuildRoutingCandidates(int chart, CPlot* plot);
    void UpdateRoutings();
    // A measurement leaving memory is routed nowhere afterwards, nor offered for routing.
    void ForgetMeasurement(const CMeasurement* m);
    int GetRoutingCount() const { return static_cast<int>(m_candidates[0].size()); }
    bool IsDivisionUpdateOn() const;
    int GetDivUpdateChannel() const { return m_nUpdateChannel; }
    bool IsStacked() const { return m_nStack == 1; }
    bool IsResizeEnabled() const { return m_nResize == 0; }
    int GetRatio() const { return m_nRatio; }
    void SetRatio(int ratio) { m_nRatio = ratio; }

    // ---- setup sections -------------------------------------------------------------------------
    bool WritePlotTypes(std::ostream& os);
    bool ReadSettings(std::istream& is);
    bool WriteLimitSettings(std::ostream& os) const;
    bool ReadLimitSettings(std::istream& is);

    // ---- fields ---------------------------------------------------------------------------------
    int m_nPlotCountChoice = 0;
    int m_nStack = 0;
    int m_nResize = 0;
    int m_nRatio = 50;   // percent of the first of two plots, as a setup without the value has it
    int m_nLimitFlag[kCharts] = {};
    int m_nPlotType[kCharts] = {};
    int m_nPlotNumber[kCharts] = {};
    int m_nChannelIndex[kCharts] = {};
    CString m_strChannelList[kCharts];
    CString m_strEditedLimitFile[kCharts];
    CString m_strLimitFile[kCharts];
    int m_nUpdateChannel = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPlotCountChange();
    void OnLimitCheck(unsigned id);
    void OnNew(unsigned id);
    void OnEdit(unsigned id);
    void OnTestOptions();
    void OnReferenceChange();
    void OnSettings();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    static bool InRange(int chart) { return chart >= 0 && chart < kCharts; }
    void ResetCharts();
    void ApplyLimitCheck(int row);
    void ApplyPlotCount();
    void ApplyReferenceControls();
    CString LimitFolder() const;

    CWnd* m_pView;
    PlotHooks* m_pHooks;
    CChannelRef m_routed[kCharts];
    std::vector<CChannelRef> m_candidates[kCharts];
    int m_nReferenceOperation = 0;   // while the dialog is open
    int m_bUpdateAfter = 0;
};

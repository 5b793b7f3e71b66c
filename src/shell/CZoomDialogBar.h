#pragma once
// The "Plot Toolbar": the axis ranges of the active plot of the current plot view, with an
// automatic switch per limit, steps of a fixed share of the range, the active plot's type, its
// settings and the maximised state. The view's axis-range keys step and switch through it too.
#include <functional>

#include "framework/CInitDialogBar.h"

class CTaveloView;
class CPlot;

class CZoomDialogBar : public CInitDialogBar {
public:
    enum : int {
        IDD = 256,
        IDC_SETTINGS = 1150, IDC_MAXIMISE = 1131, IDC_PLOT_TYPE = 1269,
        IDC_YMAX = 1117, IDC_YMIN = 1118, IDC_XMAX = 1119, IDC_XMIN = 1120,
        IDC_YMAX_SPIN = 1121, IDC_YMIN_SPIN = 1122, IDC_XMAX_SPIN = 1123, IDC_XMIN_SPIN = 1124,
        IDC_AUTO_ALL = 1149, IDC_AUTO_YMIN = 1128, IDC_AUTO_YMAX = 1130, IDC_AUTO_XMAX = 1100,
        IDC_AUTO_XMIN = 1129, IDC_DO_IT = 1126,
    };
    // Which limit was edited last (the one "Do it!" fixes).
    enum : int { kNone = 0, kXMin = 1, kYMin = 2, kXMax = 3, kYMax = 4 };

    CZoomDialogBar();

    void SetStepFactor(double x);
    void SetView(CView* view) override;
    bool OnInitDialogBar() override;
    // The view the bar works on (none while no plot window is active).
    CTaveloView* GetPlotView() const { return m_pPlotView; }

    void ReadChartAxes();
    void StepXMax(bool decrease);
    void StepXMin(bool decrease);
    void StepYMax(bool decrease);
    void StepYMin(bool decrease);
    void ToggleXAutoMax(bool fromCommand);
    void ToggleXAutoMin(bool fromCommand);
    void ToggleYAutoMax(bool fromCommand);
    void ToggleYAutoMin(bool fromCommand);
    void AutoscaleAll();
    bool IsPlotTypeSelectionChanged();
    void SelectActivePlotType();

    double m_dXMax = 0, m_dXMin = 0, m_dYMax = 0, m_dYMin = 0;
    bool m_bAutoXMax = true, m_bAutoXMin = true, m_bAutoYMax = true, m_bAutoYMin = true;
    bool m_bAutoscaleAll = true;
    int m_nLastEdited = kNone;
    // After the maximised state changed: the measurement-selection bar reloads its lists.
    std::function<void()> onMaximised;

    double m_dStep = 0.25, m_dMaxInverse = -0.2, m_dMinInverse = -1.0 / 3.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnKillFocusXMax() { ApplyEditedLimit(kXMax); }
    void OnKillFocusXMin() { ApplyEditedLimit(kXMin); }
    void OnKillFocusYMax() { ApplyEditedLimit(kYMax); }
    void OnKillFocusYMin() { ApplyEditedLimit(kYMin); }
    void OnDoIt();
    void OnSpinYMax(NMHDR* hdr, LRESULT* result);
    void OnSpinYMin(NMHDR* hdr, LRESULT* result);
    void OnSpinXMax(NMHDR* hdr, LRESULT* result);
    void OnSpinXMin(NMHDR* hdr, LRESULT* result);
    void OnAutoXMax() { ToggleXAutoMax(false); }
    void OnAutoXMin() { ToggleXAutoMin(false); }
    void OnAutoYMax() { ToggleYAutoMax(false); }
    void OnAutoYMin() { ToggleYAutoMin(false); }
    void OnAutoscaleAll() { AutoscaleAll(); }
    void OnPlotTypeChange();
    void OnPlotTypeCloseUp();
    void OnSettings();
    void OnMaximise();
    void OnUpdateAlwaysEnabled(CCmdUI* ui);
    void OnUpdateNoChange(CCmdUI* ui);
    void OnUpdateAutoscaleAll(CCmdUI* ui);

private:
    CPlot* ActivePlot() const;
    void ApplyEditedLimit(int which);
    // The edited limit goes to its axis unless that end is automatic.
    void ApplyLimit(int which);
    // One end of an axis automatic or fixed; a fixed end starts where the axis shows it now.
    void SetAxisAuto(int axis, bool maximum, bool on);
    void StepHorizontal(bool maximum, bool decrease);
    void StepVertical(bool maximum, bool decrease);
    void Redraw();

    CTaveloView* m_pPlotView = nullptr;
    // What the maximise button last set on the view (the view keeps the flag to itself).
    bool m_bMaximised = false;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// The "3D Plot Toolbar": turns, tilts and lifts the chart it points at (the active chart while it
// is shown in 3-D, none otherwise), switches its 3-D view and opens the chart editor.
#include "framework/CInitDialogBar.h"

class ChartModel;

class CTeeCommanderDlgBar : public CInitDialogBar {
public:
    enum : int {
        IDD = 474,
        IDC_ROTATE_LEFT = 1546, IDC_ROTATE_RIGHT = 1547, IDC_ELEVATE_UP = 1548, IDC_ELEVATE_DOWN = 1549,
        IDC_VIEW_3D = 1550, IDC_EDITOR = 1551,
    };
    // Degrees one click turns or lifts the chart.
    static constexpr int kStep = 10;

    bool OnInitDialogBar() override;
    // The chart the buttons work on (null: none, every button disabled).
    void SetTarget(ChartModel* chart);
    ChartModel* GetTarget() const { return m_pTarget; }

protected:
    void OnRotateLeft() { Turn(-kStep, 0); }
    void OnRotateRight() { Turn(kStep, 0); }
    void OnElevateUp() { Turn(0, kStep); }
    void OnElevateDown() { Turn(0, -kStep); }
    void OnView3D();
    void OnEditor();

private:
    void Turn(int rotation, int elevation);
    ChartModel* m_pTarget = nullptr;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// The "Time Window Toolbar": a second face of the active plot view's general time window. Its
// limits, fixed length and window type are edited here and written into the view's window record
// at once; the plots that depend on the window are then computed again. The bar keeps no window
// of its own: every load reads the record.
#include "framework/CInitDialogBar.h"

class CTaveloView;
class TimeWindowLimits;
class ViewTimeWindowSource;

class CFreqResDialogBar : public CInitDialogBar {
public:
    enum : int {
        IDD = 270,
        IDC_LOWER = 1514,
        IDC_LOWER_SPIN = 1515,
        IDC_START_AS_LOWER = 1516,
        IDC_END_AS_UPPER = 1517,
        IDC_UPPER = 1518,
        IDC_UPPER_SPIN = 1519,
        IDC_LENGTH = 1520,
        IDC_HIDDEN1 = 1521,
        IDC_HIDDEN2 = 1522,
        IDC_UNIT2 = 1523,
        IDC_UNIT = 1524,
        IDC_SHOW_WINDOW = 1525,
        IDC_WINDOW_TYPE = 1531,
        IDC_UPDATE = 1532,
        IDC_DO_IT = 1533,
    };

    CFreqResDialogBar();

    void SetView(CView* view) override;
    bool OnInitDialogBar() override;
    CTaveloView* GetPlotView() const { return m_pPlotView; }

    // After the window, the active measurement or the active plot changed: the bar shows the
    // record again. False without a view.
    bool UpdateLimitControls();
    // Computes again what the window feeds: the frequency plots and the time-data plots.
    void RefreshPlots();
    // "sp", "ms", "m", "ft" for time units 0 to 3; empty for any other.
    static CString GetTimeUnitSuffix(int unit);

    double m_dLower = 0, m_dUpper = 0, m_dLength = 0;
    CString m_strUnit = "ms", m_strUnit2 = "ms";
    int m_bStart = 0, m_bEnd = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnKillFocusLower();
    void OnKillFocusUpper();
    void OnKillFocusLength();
    void OnSpinLower(NMHDR* hdr, LRESULT* result);
    void OnSpinUpper(NMHDR* hdr, LRESULT* result);
    void OnStartAsLower();
    void OnEndAsUpper();
    void OnWindowType();
    void OnShowWindow();
    void OnUpdateShowWindow(CCmdUI* ui);
    void OnUpdatePlots();
    void OnUpdateUpdatePlots(CCmdUI* ui);
    void OnDoIt() {}
    void OnUpdateDoIt(CCmdUI* ui);
    void OnUpdateLimitButton(CCmdUI* ui);

private:
    enum class Edited { Lower, Upper, Length };
    void ApplyTyped(Edited which);
    void EnableLimitControls();
    int TimeUnit() const;
    // Reads the controls back; false when one holds no number (the user was told).
    bool ReadControls();

    CTaveloView* m_pPlotView = nullptr;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// The "Levels" page: one output level per kind of excitation, the emphasis offsets, the level
// step of a series with its stop level, and the level in a calibrated unit.
#include "setups/CMeasPage.h"

class CMeasLevels : public CMeasPage {
public:
    enum : int {
        IDD = 447, IDC_GENERATOR = 1657, IDC_SWEEP = 1658, IDC_MLS = 1659, IDC_FILE = 1660, IDC_NOISE = 1661,
        IDC_NORMALIZE = 1662, IDC_ADJUST = 1663, IDC_INCREMENT = 1664, IDC_EVERY = 1665, IDC_CURRENT = 1666,
        IDC_RESET = 1667, IDC_PRE_OFFSET = 1668, IDC_POST_OFFSET = 1669, IDC_INVERT = 1670, IDC_CALIBRATED = 1672,
        IDC_STOP = 1678, IDC_UNIT_LIST = 1679, IDC_LABEL = 1747, IDC_DBFS = 1748, IDC_UNIT = 1749, IDC_CAL = 1753,
        IDC_EQUALS = 1799, IDC_CAL_HINT = 1800,
    };
    // The output calibration as the calibration dialog holds it.
    struct OutputCalibration {
        bool on = false;
        CString quantity;       // a quantity name or "[Volts]"
        double levelDb = 0.0;   // the calibrated output level of the chain
        bool dbFlag = false;    // no reference subtracted
    };

    CMeasLevels(CMeasSheet* sheet, MeasSheetValues* values);

    double GetOutputLevel();
    void UpdateOutputLevel();
    // One measurement of a stepped series; false ends it (the stored level comes back).
    bool ApplyLevelIncrement();
    int GetLevelUnitIndex() const;
    void UpdateLevelUnitDisplay();
    OutputCalibration calibration;

protected:
    unsigned HelpTopic() const override { return 668; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdjust();
    void OnCalibratedEntry();
    void OnCalibrate();
    int ActiveLevelControl() const;
    // The output calibration of the calibration centre, at the page's output level.
    void takeOutputCalibration();
    DECLARE_MESSAGE_MAP()

private:
    bool m_bReactToEntry = false;
};

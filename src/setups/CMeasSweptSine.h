#pragma once
// The "Sweep" page: the sine sweep of the advanced impulse-response mode, its sequence length
// (with resampling when the sweep stops at a low frequency) and its derived durations.
#include "engine/MeasSheetRules.h"
#include "setups/CMeasPage.h"

class CMeasSweptSine : public CMeasPage {
public:
    enum : int {
        IDD = 435, IDC_TYPE = 1414, IDC_LENGTH = 1332, IDC_IMP_LENGTH = 1333, IDC_SPECIFY_IMP = 1085,
        IDC_FADE = 1416, IDC_REMOVE_HARMONICS = 1417, IDC_PRESENDS = 1339, IDC_AVERAGES = 1341,
        IDC_FILTER = 1086, IDC_RESAMPLE = 1087, IDC_INVERT = 1418, IDC_SILENCE = 1430, IDC_TOTAL = 1431,
        IDC_CYCLE = 1433, IDC_EXPORT = 1420,
    };
    CMeasSweptSine(CMeasSheet* sheet, MeasSheetValues* values);

    // Samples of one sweep period at the sheet's sampling rate (0 when it is not usable).
    double GetSequenceLength() const { return ComputeSequenceLength().samples; }
    SweepLength ComputeSequenceLength() const;
    bool UsesResampling() const { return ComputeSequenceLength().resampling; }
    void UpdateDurations();
    void UpdateTotalDuration();

protected:
    unsigned HelpTopic() const override { return 658; }
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCountSelected();
    void OnExport();
    DECLARE_MESSAGE_MAP()
};

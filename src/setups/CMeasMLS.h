#pragma once
// The "MLS" page: sequence order, averages, pre-sends and sequence type of the advanced
// impulse-response mode, with the derived durations.
#include "setups/CMeasPage.h"

class CMeasMLS : public CMeasPage {
public:
    enum : int {
        IDD = 451, IDC_PRESENDS = 1672, IDC_AVERAGES = 1673, IDC_ORDER = 1674, IDC_SEQUENCE = 1675,
        IDC_TOTAL = 1676, IDC_TYPE = 1677,
    };
    CMeasMLS(CMeasSheet* sheet, MeasSheetValues* values);
    void UpdateDurations();

protected:
    unsigned HelpTopic() const override { return 662; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelected();
    DECLARE_MESSAGE_MAP()
};

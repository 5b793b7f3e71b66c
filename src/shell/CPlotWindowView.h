#pragma once
// The plot view as the shell sees a plot window's view: its setup name, visible charts and
// white-background option.
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"

class CPlotWindowView : public CTaveloView, public IPlotView {
public:
    CString GetSetupName() const override { return m_strSetupName; }
    void SetSetupName(const CString& name) override { m_strSetupName = name; }
    std::vector<const void*> GetVisibleCharts() const override;
    bool IsWhiteBackground() const override { return m_bWhiteBackground; }
    void LoadSetup(const CString& name, bool temporary) override { LoadPostProcessingSetup(name, temporary, true); }
    CString SaveTemporaryCopy() override
    {
        SaveTempSetupDefault();
        return m_strTempSetupName;
    }
};

#pragma once
// The plot view as the shell sees a plot window's view: its setup name, visible charts and
// white-background option.
#include "core/FileUtilities.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"

class CPlotWindowView : public CTaveloView, public IPlotView {
public:
    CString GetSetupName() const override { return m_strSetupName; }
    void SetSetupName(const CString& name) override { m_strSetupName = name; }
    std::vector<const void*> GetVisibleCharts() const override;
    bool IsWhiteBackground() const override { return m_bWhiteBackground; }
    // A window listed for the start whose setup was never stored keeps its name only: a start
    // (the first one too) shows no box for a setup that does not exist yet.
    void LoadSetup(const CString& name, bool temporary) override
    {
        if (!temporary && !FileExists(PostProcSetupsFolder() + name + ".tvq"))
            SetSetupName(name);
        else
            LoadPostProcessingSetup(name, temporary, true);
    }
    CString SaveTemporaryCopy() override
    {
        SaveTempSetupDefault();
        return m_strTempSetupName;
    }
};

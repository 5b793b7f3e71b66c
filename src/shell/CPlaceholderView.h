#pragma once
// The plot window's content until the plot view joins the shell: an empty white area that
// answers the view's share of the command route (the reference combo box of the plot-type
// toolbars) and keeps its window's setup name.
#include "framework/CWnd.h"
#include "shell/IPlotView.h"

class CPlaceholderView : public CWnd, public IPlotView {
public:
    CPlaceholderView();
    bool Create();

    CString GetSetupName() const override { return m_strSetupName; }
    void SetSetupName(const CString& name) override { m_strSetupName = name; }
    std::vector<const void*> GetVisibleCharts() const override;
    bool IsWhiteBackground() const override { return m_bWhiteBackground; }

    void OnReferenceChange();

    CString m_strSetupName;
    int m_nPlots = 1;
    bool m_bWhiteBackground = true;
    int m_nReferenceChanges = 0;

    DECLARE_MESSAGE_MAP()
};

// The main frame's menu mode (the full menu and toolbars, or the reduced ones that hide the plot
// bars), the export of the sweep stimulus and the refresh-without-asking switch of the windows.
#include <cstdlib>

#include "framework/CCmdUI.h"
#include "framework/CMDIChildWnd.h"
#include "setups/CMeasSheet.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {
constexpr const char* kFullMenuKey = "[DisplayFullMenu]";
constexpr int kFullMenu = 129;
constexpr int kReducedMenu = 354;
}  // namespace

bool CMainFrame::IsFullMenu()
{
    EnsureKeptLines();
    for (const auto& run : m_keptMiddle)
        for (const std::string& line : run)
            if (line.rfind(kFullMenuKey, 0) == 0) {
                const size_t tab = line.find('\t');
                return tab == std::string::npos || std::atoi(line.c_str() + tab + 1) != 0;
            }
    return true;
}

void CMainFrame::SetFullMenuFlag(bool on)
{
    EnsureKeptLines();
    for (auto& run : m_keptMiddle)
        for (std::string& line : run)
            if (line.rfind(kFullMenuKey, 0) == 0)
                line = std::string(kFullMenuKey) + "\t" + (on ? "1" : "0");
}

void CMainFrame::OnFullMenu()
{
    const bool full = !IsFullMenu();
    SetFullMenuFlag(full);
    if (full) {
        ApplyMenuMode(1);
        FloatControlBar(&m_wndTeeListBar, CPoint(100, 150), CBRS_ALIGN_TOP);
        FloatControlBar(&m_wndTeeCommanderBar, CPoint(100, 100), CBRS_ALIGN_TOP);
    } else {
        ApplyMenuMode(0);
    }
    RecalcLayout();
}

void CMainFrame::OnUpdateFullMenu(CCmdUI* ui) { ui->SetCheck(IsFullMenu() ? 1 : 0); }

void CMainFrame::ApplyMenuMode(int mode)
{
    ShowStandardToolbar(mode == 0);
    if (mode == 0) {
        // The reduced mode leaves the plot bars out of sight; the user brings them back one by
        // one from the Toolbars menu of the full mode.
        std::vector<CControlBar*> bars = {&m_wndZoomBar,     &m_wndSetupBar,     &m_wndTeeListBar,
                                          &m_wndTeeCommanderBar, &m_wndFreqResBar, &m_wndImpSelectBar,
                                          &m_wndLayoutBar};
        for (CComboToolBar& bar : m_wndPlotType)
            bars.push_back(&bar);
        for (CControlBar* bar : bars) {
            if (!bar->GetDockWidget())
                continue;
            ShowControlBar(bar, false, true);
            FloatBarAtRandomPoint(bar, CBRS_ALIGN_TOP);
        }
    }
    const int menu = mode == 0 ? kReducedMenu : kFullMenu;
    SetChildMenuResource(menu);
    UpdateFrameMenu();
    // With a plot window the menu just shown brings its keys; without one the frame's own menu
    // and keys stay until a window opens, and that window's menu brings the mode's keys then.
    if (GetMenuResource() == menu)
        SetAccelerators(menu);
}

bool CMainFrame::SetAccelerators(int accelId) { return LoadAccelTable(accelId); }

void CMainFrame::OnToggleRefreshWithoutAsking()
{
    if (CTaveloApp* app = CTaveloApp::Get())
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<CTaveloView*>(child->GetActiveView()))
                view->SetRefreshWithoutAsking(!view->RefreshesWithoutAsking());
}

void CMainFrame::OnUpdateToggleRefreshWithoutAsking(CCmdUI* ui)
{
    bool any = false;
    if (CTaveloApp* app = CTaveloApp::Get())
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            any = any || dynamic_cast<CTaveloView*>(child->GetActiveView()) != nullptr;
    ui->Enable(any);
}

void CMainFrame::OnExportStimulus()
{
    // The sheet's values as shown when it is open; its window is made when it is not.
    if (!ApplyMeasSheet())
        return;
    m_pSheet->ExportSweepToWav();
}

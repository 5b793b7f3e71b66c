/*
 * Keeps a row of 3-D view buttons pointed at one ChartModel, or at none. SetTarget enables or
 * disables every button at once and sets the 3D check from the chart's view3D.enabled. The turn
 * and tilt clicks change the chart's view3D.rotation and view3D.elevation by kStep degrees, wrap
 * them into 0..359 and invalidate the chart. The 3D and editor clicks do nothing to the chart
 * themselves: they run commands through the docking frame.
 */
#include "shell/CTeeCommanderDlgBar.h"

#include "chart/ChartModel.h"
#include "framework/CButton.h"
#include "framework/CDialogTemplate.h"
#include "framework/CFrameWnd.h"

namespace {
namespace TAVELO_UNITY_ID {

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CTeeCommanderDlgBar::IDD, "", {
    rc::ROW({
        rc::PUSHBUTTON(CTeeCommanderDlgBar::IDC_ROTATE_LEFT, "Turn left"),
        rc::PUSHBUTTON(CTeeCommanderDlgBar::IDC_ROTATE_RIGHT, "Turn right"),
        rc::PUSHBUTTON(CTeeCommanderDlgBar::IDC_ELEVATE_UP, "Tilt up"),
        rc::PUSHBUTTON(CTeeCommanderDlgBar::IDC_ELEVATE_DOWN, "Tilt down"),
        rc::AUTOCHECKBOX(CTeeCommanderDlgBar::IDC_VIEW_3D, "3D"),
        rc::PUSHBUTTON(CTeeCommanderDlgBar::IDC_EDITOR, "Edit..."),
    }),
}, DS_CHILD));

// Every control SetTarget switches on or off together, the 3D check and the editor button
// included.
const int kButtons[] = {CTeeCommanderDlgBar::IDC_ROTATE_LEFT, CTeeCommanderDlgBar::IDC_ROTATE_RIGHT,
                        CTeeCommanderDlgBar::IDC_ELEVATE_UP,  CTeeCommanderDlgBar::IDC_ELEVATE_DOWN,
                        CTeeCommanderDlgBar::IDC_VIEW_3D,     CTeeCommanderDlgBar::IDC_EDITOR};

// Keeps an angle in 0..359 for negative sums as well, where % alone would stay negative: Wrap(0 -
// 10) is (-10 + 360) % 360 = 350, and Wrap(355 + 10) is 5.
int Wrap(int degrees) { return ((degrees % 360) + 360) % 360; }

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CTeeCommanderDlgBar, CInitDialogBar)
    ON_BN_CLICKED(IDC_ROTATE_LEFT, OnRotateLeft)
    ON_BN_CLICKED(IDC_ROTATE_RIGHT, OnRotateRight)
    ON_BN_CLICKED(IDC_ELEVATE_UP, OnElevateUp)
    ON_BN_CLICKED(IDC_ELEVATE_DOWN, OnElevateDown)
    ON_BN_CLICKED(IDC_VIEW_3D, OnView3D)
    ON_BN_CLICKED(IDC_EDITOR, OnEditor)
END_MESSAGE_MAP()

bool CTeeCommanderDlgBar::OnInitDialogBar()
{
    if (!CInitDialogBar::OnInitDialogBar())
        return false;
    // The bar starts with no chart, so every button is disabled and the 3D check is clear until a
    // target is set.
    SetTarget(nullptr);
    return true;
}

void CTeeCommanderDlgBar::SetTarget(ChartModel* chart)
{
    m_pTarget = chart;
    // With a null chart each button is disabled, so Turn and the command handlers are only reached
    // while a target exists.
    for (int id : kButtons)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(chart != nullptr);
    if (auto* check = static_cast<CButton*>(GetDlgItem(IDC_VIEW_3D)))
        check->SetCheck(chart && chart->view3D.enabled ? 1 : 0);
}

void CTeeCommanderDlgBar::Turn(int rotation, int elevation)
{
    if (!m_pTarget)
        return;
    // Both angles change in the same call, so a turn leaves elevation unchanged only because its
    // delta is 0.
    m_pTarget->view3D.rotation = Wrap(m_pTarget->view3D.rotation + rotation);
    m_pTarget->view3D.elevation = Wrap(m_pTarget->view3D.elevation + elevation);
    m_pTarget->Invalidate();
}

void CTeeCommanderDlgBar::OnView3D()
{
    // The plot window's own 3-D command, so that its layout is marked modified and the bar
    // follows the chart out of 3-D.
    if (m_pTarget && GetDockingFrame())
        GetDockingFrame()->ExecuteCommand(33148);
}

void CTeeCommanderDlgBar::OnEditor()
{
    if (m_pTarget && GetDockingFrame())
        GetDockingFrame()->ExecuteCommand(32802);
}

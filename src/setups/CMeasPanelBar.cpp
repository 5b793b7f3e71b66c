/*
 * A dialog bar of ten push-like toggle buttons, each above a thin colour strip, holds snapshots of
 * measurements. The settings object owned by the bar keeps each button's caption and file name; a
 * button with a file name counts as held. Clicking an empty button assigns the active measurement
 * to it, pressing a held button shows or loads its snapshot, and releasing it removes its curves.
 * The bar reaches plots and documents only through callback members, each checked before use, so
 * an unset callback makes its step fail or be skipped. OnUpdateCmdUI re-derives pressed, enabled
 * and colour states.
 */
#include "setups/CMeasPanelBar.h"

#include <QWidget>
#include <algorithm>

#include "framework/CButton.h"
#include "setups/CMeasurementPanelOptionsDlg.h"
#include "setups/CResetButtonsDlg.h"
#include "framework/CDC.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWarningDlg.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"

// kButtonIds[n] is the button that OnButtonn handles in the message map, and kStripIds[n] is the
// strip under it.
const int CMeasPanelBar::kButtonIds[CMeasPanelSettings::kButtons] = {1751, 1752, 1757, 1759, 1761,
                                                                     1763, 1765, 1767, 1770, 1772};

const int CMeasPanelBar::kStripIds[CMeasPanelSettings::kButtons] = {1754, 1755, 1756, 1758, 1760,
                                                                    1762, 1764, 1766, 1769, 1771};

namespace {
namespace TAVELO_UNITY_ID {
using D = CMeasPanelBar;

// Each button above its colour strip; the resource's labels give way to the captions when the
// bar is made.
std::vector<DlgItem> panelItems()
{
    // The five labels repeat for the second five buttons; UpdateCaptions replaces them all with
    // the stored captions.
    static const char* const labels[CMeasPanelSettings::kButtons] = {"Left",   "Right", "Center", "Rear R", "Rear L",
                                                                     "Left",   "Right", "Center", "Rear R", "Rear L"};
    std::vector<DlgItem> items;
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n)
        items.push_back(rc::COLUMN({rc::AUTOCHECKBOX(D::kButtonIds[n], labels[n], BS_PUSHLIKE),
                                    rc::OWNERDRAWBUTTON(D::kStripIds[n], CString(), WS_DISABLED)}));
    items.push_back(rc::PUSHBUTTON(D::IDC_OPTIONS, "..."));
    items.push_back(rc::AUTOCHECKBOX(D::IDC_REMOVE, "Del", BS_PUSHLIKE));
    return items;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "", {rc::ROW(panelItems())}, DS_CHILD));

// This is the profile section where the "Ask if assign" choice is kept.
constexpr const char* kApp = "Tavelo";

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMeasPanelBar, CDialogBar)
    ON_BN_CLICKED(1751, OnButton0)
    ON_BN_CLICKED(1752, OnButton1)
    ON_BN_CLICKED(1757, OnButton2)
    ON_BN_CLICKED(1759, OnButton3)
    ON_BN_CLICKED(1761, OnButton4)
    ON_BN_CLICKED(1763, OnButton5)
    ON_BN_CLICKED(1765, OnButton6)
    ON_BN_CLICKED(1767, OnButton7)
    ON_BN_CLICKED(1770, OnButton8)
    ON_BN_CLICKED(1772, OnButton9)
    ON_BN_CLICKED(IDC_OPTIONS, OnOptions)
    ON_BN_CLICKED(IDC_REMOVE, OnRemoveMeasurements)
END_MESSAGE_MAP()

CMeasPanelBar::CMeasPanelBar() : m_pSettings(std::make_unique<CMeasPanelSettings>()) {}

CMeasPanelBar::~CMeasPanelBar() = default;

bool CMeasPanelBar::Create(CFrameWnd* frame, int templateId, unsigned style, int barId)
{
    if (!CDialogBar::Create(frame, templateId, style, barId))
        return false;
    return OnInitDialogBar();
}

bool CMeasPanelBar::OnInitDialogBar()
{
    // The controls only exist after Create, so the strips are subclassed here, before captions,
    // colours and states are set from the settings.
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
        CColorButton& strip = m_strips[static_cast<size_t>(n)];
        // A thin strip under its button, not a second button.
        if (strip.SubclassDlgItem(kStripIds[n], this) && strip.m_hWnd)
            strip.m_hWnd->setFixedHeight(6);
    }
    UpdateCaptions();
    UpdateButtonColors();
    UpdateButtonStates();
    return true;
}

void CMeasPanelBar::UpdateCaptions()
{
    if (!GetSafeHwnd())
        return;
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n)
        if (CWnd* button = GetDlgItem(kButtonIds[n]))
            button->SetWindowText(m_pSettings->GetCaption(n));
}

bool CMeasPanelBar::IsPressed(int n) const
{
    auto* button = GetSafeHwnd() ? static_cast<CButton*>(const_cast<CMeasPanelBar*>(this)->GetDlgItem(kButtonIds[n]))
                                 : nullptr;
    return button && button->GetCheck() == 1;
}

void CMeasPanelBar::setPressed(int n, bool pressed)
{
    if (auto* button = GetSafeHwnd() ? static_cast<CButton*>(GetDlgItem(kButtonIds[n])) : nullptr)
        button->SetCheck(pressed ? 1 : 0);
}

bool CMeasPanelBar::IsButtonEnabled(int n) const
{
    // Only the first button of a group that shares a caption is usable.
    if (m_pSettings->SharesCaptionWithEarlier(n))
        return false;
    // An empty button can only take the active measurement.
    return !m_pSettings->GetFileName(n).IsEmpty() || (hasActiveMeasurement && hasActiveMeasurement());
}

void CMeasPanelBar::UpdateButtonStates()
{
    if (!GetSafeHwnd())
        return;
    // Without the plottedSnapshots callback, no button counts as plotted.
    const std::vector<int> plotted = plottedSnapshots ? plottedSnapshots() : std::vector<int>();
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
        const bool held = !m_pSettings->GetFileName(n).IsEmpty();
        // A button shows pressed only if it is held and its number is among the plotted snapshots;
        // an empty button always shows released.
        setPressed(n, held && std::find(plotted.begin(), plotted.end(), n) != plotted.end());
        if (CWnd* button = GetDlgItem(kButtonIds[n]))
            button->EnableWindow(IsButtonEnabled(n));
    }
}

void CMeasPanelBar::UpdateButtonColors()
{
    if (!GetSafeHwnd())
        return;
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
        CColorButton& strip = m_strips[static_cast<size_t>(n)];
        COLORREF color = 0;
        const bool held = !m_pSettings->GetFileName(n).IsEmpty();
        // Button n takes the colour of curve style n + 6, e.g. button 0 uses style 6. The colours
        // are only set when they differ, which avoids needless redraws.
        if (held && curveStyleColor && curveStyleColor(n + 6, color)) {
            if (strip.GetFaceColor() != color || strip.GetTextColor() != RGB(0, 0, 0))
                strip.SetColors(RGB(0, 0, 0), color, color);
        } else if (strip.GetFaceColor() != GetSysColor(COLOR_BTNFACE)) {
            // An empty button, or one without a style colour, goes back to the default face once.
            strip.ResetColors();
            strip.Invalidate(false);
        }
    }
}

CString CMeasPanelBar::AccessibleFolder()
{
    m_pSettings->EnsureFolder();
    // The loop only ends once IsAccessible accepts the folder path. Each round shows the message
    // and the options dialog, and an OK there releases the buttons the dialog reports as changed.
    while (!CMeasurementPanelOptionsDlg::IsAccessible(m_pSettings->GetFolderPath())) {
        CString text;
        text.Format("The measurement panel path %s does not exist, or it cannot be accessed.  Please ensure that it "
                    "exists, and that you have read and write permitions to it, or select another folder.",
                    m_pSettings->GetFolderPath().c_str());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        CMeasurementPanelOptionsDlg dlg(*m_pSettings, this);
        dlg.editCurveStyles = editCurveStyles;
        if (dlg.DoModal() == IDOK)
            for (int n : dlg.ChangedButtons())
                releaseSnapshot(n);
    }
    return m_pSettings->GetFolderPath();
}

void CMeasPanelBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler)
{
    // The bar's buttons follow the document, not command handlers.
    (void)target;
    (void)disableIfNoHandler;
    UpdateButtonStates();
    UpdateButtonColors();
}

void CMeasPanelBar::OnButton0() { OnPanelButton(0); }
void CMeasPanelBar::OnButton1() { OnPanelButton(1); }
void CMeasPanelBar::OnButton2() { OnPanelButton(2); }
void CMeasPanelBar::OnButton3() { OnPanelButton(3); }
void CMeasPanelBar::OnButton4() { OnPanelButton(4); }
void CMeasPanelBar::OnButton5() { OnPanelButton(5); }
void CMeasPanelBar::OnButton6() { OnPanelButton(6); }
void CMeasPanelBar::OnButton7() { OnPanelButton(7); }
void CMeasPanelBar::OnButton8() { OnPanelButton(8); }
void CMeasPanelBar::OnButton9() { OnPanelButton(9); }

void CMeasPanelBar::ToggleButton(int n)
{
    if (n < 0 || n >= CMeasPanelSettings::kButtons || !IsButtonEnabled(n))
        return;
    setPressed(n, !IsPressed(n));
    OnPanelButton(n);
}

void CMeasPanelBar::OnPanelButton(int n)
{
    // An overlay option of 1 is switched off for the click and switched back on afterwards.
    const bool overlay = overlayOption && overlayOption() == 1;
    if (overlay && setOverlayOption)
        setOverlayOption(false);
    if (m_pSettings->GetFileName(n).IsEmpty()) {
        AssignMeasurement(n);
    } else if (IsPressed(n)) {
        // A snapshot still in memory is shown first. Otherwise it is loaded from its file, and if
        // both fail the button pops back up.
        if (!(showSnapshot && showSnapshot(n)) && !loadSnapshot(n, m_pSettings->GetFileName(n)))
            setPressed(n, false);
    } else if (removeSnapshotCurves) {
        removeSnapshotCurves(n);
    }
    if (overlay && setOverlayOption)
        setOverlayOption(true);
    if (updateAll)
        updateAll();
    UpdateButtonStates();
}

// A copy of the settings with this file name lets SnapshotPath(n) build the path without changing
// the bar's own settings.
bool CMeasPanelBar::loadSnapshot(int n, const CString& fileName)
{
    if (fileName.IsEmpty() || !loadTagged)
        return false;
    CMeasPanelSettings probe = *m_pSettings;
    probe.SetFileName(n, fileName);
    return loadTagged(probe.SnapshotPath(n), n);
}

bool CMeasPanelBar::saveSnapshot(int n, bool replot)
{
    const CString name = m_pSettings->SnapshotFileName(n);
    // The file goes into AccessibleFolder(), which may first ask for a usable folder. The button
    // keeps its name only after the save succeeds.
    if (!saveActive || !saveActive(AccessibleFolder() + name, n, replot)) {
        setPressed(n, false);
        return false;
    }
    m_pSettings->SetFileName(n, name);
    UpdateButtonColors();
    return true;
}

bool CMeasPanelBar::AssignMeasurement(int n)
{
    if (n < 0 || n >= CMeasPanelSettings::kButtons || !hasActiveMeasurement || !hasActiveMeasurement())
        return false;
    ProfileStore& profile = ProfileStore::instance();
    // The question is asked unless it was turned off. The answer's check box is written back each
    // time: checked stores 0, which stops further questions.
    if (profile.GetProfileInt(kApp, "Ask if assign", 1) != 0) {
        CString text;
        text.Format("Do you want the assign the measurement named '%s' to the '%s' button?",
                    static_cast<const char*>(activeChannelTitle ? activeChannelTitle() : CString()),
                    static_cast<const char*>(m_pSettings->GetCaption(n)));
        CWarningDlg dlg(CWarningDlg::IDD_ASK, CWarningDlg::IDC_MESSAGE, text,
                        "Do not ask me again (turn back on from the '...' button in the measurement panel)", this);
        dlg.DoModal();
        profile.WriteProfileInt(kApp, "Ask if assign", dlg.m_nCheck ? 0 : 1);
        if (!dlg.m_bOk)
            return false;
    }
    const int owner = activeSnapshotNumber ? activeSnapshotNumber() : -1;
    // A running measurement that already belongs to a button can't be assigned; otherwise it is
    // saved and then reloaded, so the button holds a fixed copy.
    if (measuring && measuring()) {
        // The running measurement goes on growing: a copy stands for it on the button.
        if (owner >= 0) {
            setPressed(n, false);
            return false;
        }
        if (!saveSnapshot(n, false) || !loadSnapshot(n, m_pSettings->GetFileName(n))) {
            setPressed(n, false);
            return false;
        }
    } else if (owner >= 0 && owner != n) {
        // Another button's measurement: a second copy from that button's file carries this one.
        if (!loadSnapshot(n, m_pSettings->GetFileName(owner)) || !saveSnapshot(n, false)) {
            setPressed(n, false);
            return false;
        }
    } else if (!saveSnapshot(n, true)) {
        return false;
    }
    setPressed(n, true);
    return true;
}

void CMeasPanelBar::releaseSnapshot(int n)
{
    // Curves, tag and file name all go, so the button is empty afterwards.
    if (removeSnapshotCurves)
        removeSnapshotCurves(n);
    // A measurement still tagged would never be assigned to its button again.
    if (untag)
        untag(n);
    m_pSettings->SetFileName(n, CString());
    setPressed(n, false);
}

void CMeasPanelBar::ClearButtons()
{
    // Only held buttons are released.
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n)
        if (!m_pSettings->GetFileName(n).IsEmpty())
            releaseSnapshot(n);
    UpdateButtonColors();
    if (updateAll)
        updateAll();
}

void CMeasPanelBar::OnOptions()
{
    AccessibleFolder();
    CMeasurementPanelOptionsDlg dlg(*m_pSettings, this);
    dlg.editCurveStyles = editCurveStyles;
    if (dlg.DoModal() != IDOK)
        return;
    // Buttons whose settings changed in the dialog lose their snapshots.
    for (int n : dlg.ChangedButtons())
        releaseSnapshot(n);
    UpdateButtonColors();
    UpdateCaptions();
    if (updateAll)
        updateAll();
    UpdateButtonStates();
}

void CMeasPanelBar::OnRemoveMeasurements()
{
    // The push-like check box is unchecked at once, so it acts as a plain button.
    if (auto* button = static_cast<CButton*>(GetDlgItem(IDC_REMOVE)))
        button->SetCheck(0);
    if (measuring && measuring()) {
        AfxMessageBox("Please stop the measurement before you delete the measurements in memory");
        return;
    }
    CResetButtonsDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
        const bool pressed = IsPressed(n);
        // The scope either keeps only pressed buttons, keeps only released ones, or takes them
        // all.
        if ((dlg.m_nScope == CResetButtonsDlg::PressedButtons && !pressed) ||
            (dlg.m_nScope == CResetButtonsDlg::ReleasedButtons && pressed))
            continue;
        if (pressed) {
            // Released as a click would: the snapshot's curves leave the plots.
            setPressed(n, false);
            // With the check already cleared and the file name still set, OnPanelButton takes the
            // release path and removes the snapshot's curves.
            OnPanelButton(n);
        }
        // Every button in scope is emptied, released or not.
        m_pSettings->SetFileName(n, CString());
        if (untag)
            untag(n);
    }
    UpdateButtonColors();
    if (restartEmptyPlotStyles)
        restartEmptyPlotStyles();
    UpdateButtonStates();
}

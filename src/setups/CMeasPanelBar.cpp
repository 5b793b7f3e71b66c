#include "setups/CMeasPanelBar.h"

#include <algorithm>

#include "framework/CButton.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWarningDlg.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"

const int CMeasPanelBar::kButtonIds[CMeasPanelSettings::kButtons] = {1751, 1752, 1757, 1759, 1761,
                                                                     1763, 1765, 1767, 1770, 1772};

namespace {
using D = CMeasPanelBar;
// The resource's labels; the captions replace them when the bar is made.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "", {
    rc::ROW({
        rc::AUTOCHECKBOX(1751, "Left", BS_PUSHLIKE), rc::AUTOCHECKBOX(1752, "Right", BS_PUSHLIKE),
        rc::AUTOCHECKBOX(1757, "Center", BS_PUSHLIKE), rc::AUTOCHECKBOX(1759, "Rear R", BS_PUSHLIKE),
        rc::AUTOCHECKBOX(1761, "Rear L", BS_PUSHLIKE), rc::AUTOCHECKBOX(1763, "Left", BS_PUSHLIKE),
        rc::AUTOCHECKBOX(1765, "Right", BS_PUSHLIKE), rc::AUTOCHECKBOX(1767, "Center", BS_PUSHLIKE),
        rc::AUTOCHECKBOX(1770, "Rear R", BS_PUSHLIKE), rc::AUTOCHECKBOX(1772, "Rear L", BS_PUSHLIKE),
        rc::PUSHBUTTON(D::IDC_OPTIONS, "..."),
        rc::AUTOCHECKBOX(D::IDC_REMOVE, "Del", BS_PUSHLIKE),
    }),
}, DS_CHILD));

constexpr const char* kApp = "Tavelo";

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
    UpdateCaptions();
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
    if (m_pSettings->SharesCaptionWithEarlier(n))
        return false;
    // An empty button can only take the active measurement.
    return !m_pSettings->GetFileName(n).IsEmpty() || (hasActiveMeasurement && hasActiveMeasurement());
}

void CMeasPanelBar::UpdateButtonStates()
{
    if (!GetSafeHwnd())
        return;
    const std::vector<int> plotted = plottedSnapshots ? plottedSnapshots() : std::vector<int>();
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
        const bool held = !m_pSettings->GetFileName(n).IsEmpty();
        setPressed(n, held && std::find(plotted.begin(), plotted.end(), n) != plotted.end());
        if (CWnd* button = GetDlgItem(kButtonIds[n]))
            button->EnableWindow(IsButtonEnabled(n));
    }
}

void CMeasPanelBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler)
{
    // The bar's buttons follow the document, not command handlers.
    (void)target;
    (void)disableIfNoHandler;
    UpdateButtonStates();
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
    if (m_pSettings->GetFileName(n).IsEmpty()) {
        AssignMeasurement(n);
    } else if (IsPressed(n)) {
        if (!(showSnapshot && showSnapshot(n)) && !loadSnapshot(n, m_pSettings->GetFileName(n)))
            setPressed(n, false);
    } else if (removeSnapshotCurves) {
        removeSnapshotCurves(n);
    }
    if (updateAll)
        updateAll();
    UpdateButtonStates();
}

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
    if (!saveActive || !saveActive(m_pSettings->GetFolderPath() + name, n, replot)) {
        setPressed(n, false);
        return false;
    }
    m_pSettings->SetFileName(n, name);
    return true;
}

bool CMeasPanelBar::AssignMeasurement(int n)
{
    if (n < 0 || n >= CMeasPanelSettings::kButtons || !hasActiveMeasurement || !hasActiveMeasurement())
        return false;
    ProfileStore& profile = ProfileStore::instance();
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

void CMeasPanelBar::ClearButtons()
{
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
        if (m_pSettings->GetFileName(n).IsEmpty())
            continue;
        if (removeSnapshotCurves)
            removeSnapshotCurves(n);
        if (untag)
            untag(n);
        m_pSettings->SetFileName(n, CString());
        setPressed(n, false);
    }
    if (updateAll)
        updateAll();
}

void CMeasPanelBar::OnOptions()
{
    // The options dialog is not made yet; the panel keeps its settings.
}

void CMeasPanelBar::OnRemoveMeasurements()
{
    if (auto* button = static_cast<CButton*>(GetDlgItem(IDC_REMOVE)))
        button->SetCheck(0);
    if (measuring && measuring()) {
        AfxMessageBox("Please stop the measurement before you delete the measurements in memory");
        return;
    }
    ClearButtons();
}

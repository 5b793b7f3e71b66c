/*
 * Edits the measurement settings in a property sheet whose five pages all share one
 * MeasSheetValues record. The constructor attaches that record to the measure bar settings
 * singleton, and the destructor detaches it. OnInitDialog adds a mode combo and a channel combo.
 * The mode decides which pages the sheet holds (ShowPagesForMode), and OnCommand reacts to changes
 * in either combo. SaveSettings copies the combos and page controls into the values, restores the
 * old values if any page refuses, and then fills the engine's CMeasurementSettings; PrepareForRun,
 * ExportSweepToWav and OnClose each store first. The m_bRebuilding flag makes OnCommand ignore
 * commands while pages are swapped or values are pushed into controls.
 */
#include "setups/CMeasSheet.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/CMeasFileIO.h"
#include "core/NameTables.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/MeasSheetRules.h"
#include "framework/AfxStrings.h"
#include "framework/MessageMap.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"

BEGIN_MESSAGE_MAP(CMeasSheet, CPropertySheet)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {
const char* const kInvalidSamplingRate =
    "The sampling frequency is not valid. Please select or type a value in step 5 of 'Measurement->Settings...'.";
const char* const kShowMoreKey = "Show more measurement settings";
}

CMeasSheet::CMeasSheet(CWnd* parentWnd)
    : CPropertySheet(AfxLoadString(IDS_CAPTION).c_str(), parentWnd),
      m_pageMLS(this, &m_values),
      m_pageLevels(this, &m_values),
      m_pageGeneral(this, &m_values),
      m_pageSweep(this, &m_values),
      m_pageScope(this, &m_values)
{
    // This initial page order does not last: OnInitDialog rebuilds the page set for the stored
    // mode.
    AddPage(&m_pageGeneral);
    AddPage(&m_pageScope);
    AddPage(&m_pageSweep);
    AddPage(&m_pageLevels);
    AddPage(&m_pageMLS);
    // The measurement setup reads and writes the sheet's stored values.
    CMeasBarSettings::Instance().AttachSheet(&m_values);
}

CMeasSheet::~CMeasSheet()
{
    // The sheet detaches only while the singleton still points at its own values, so a newer
    // sheet's attachment survives.
    if (&CMeasBarSettings::Instance().Sheet() == &m_values)
        CMeasBarSettings::Instance().AttachSheet(nullptr);
    m_pModeCombo.reset();
    m_pChannelCombo.reset();
    if (m_hWnd)
        CPropertySheet::DestroyWindow();
    // Once this is cleared, a playing tone no longer follows this sheet's frequency.
    CMeasurementSettings::Current().settingsWindowOpen = false;
}

bool CMeasSheet::Open()
{
    // An already open sheet counts as opened, with no second Create.
    if (m_hWnd)
        return true;
    const bool created = Create();
    // A tone that plays follows the frequency of the open sheet.
    CMeasurementSettings::Current().settingsWindowOpen = created && m_hWnd;
    return created;
}

// ---- accessors ---------------------------------------------------------------------------------

int CMeasSheet::GetMeasurementMode() const
{
    // While the sheet is open, the combo's unsaved selection counts; otherwise the stored mode
    // does. The channel combo works the same way, where index 0 means one channel.
    if (m_hWnd && m_bCombosCreated && m_pModeCombo)
        return m_pModeCombo->GetCurSel();
    return m_values.mode;
}

int CMeasSheet::GetChannelCount() const
{
    if (m_hWnd && m_bCombosCreated && m_pChannelCombo)
        return m_pChannelCombo->GetCurSel() + 1;
    return m_values.channelIndex + 1;
}

bool CMeasSheet::IsImpulseResponseComputed() const
{
    // Only impulse-response modes with a reference of 0 or 1 compute the impulse response.
    return IsImpulseResponseMode() && m_values.general.reference < 2;
}

int CMeasSheet::GetExcitationType() const
{
    // In impulse-response modes the General page decides. In the others the Scope page's
    // excitation type stands for both the excitation type and the signal type.
    return IsImpulseResponseMode() ? m_pageGeneral.GetExcitationType() : m_pageScope.GetExcitationType();
}

int CMeasSheet::GetSignalType() const
{
    return IsImpulseResponseMode() ? m_pageGeneral.GetSignalType() : m_pageScope.GetExcitationType();
}

bool CMeasSheet::IsSingleMode() const { return m_values.general.result == 0; }

int CMeasSheet::GetExternalStimulus() const { return m_values.general.externalStimulus; }

bool CMeasSheet::IsTriggeredRecording() const
{
    // Every one of these must hold: neither impulse-response nor generator-only mode, no
    // generator, input transient 1, and trigger on.
    return !IsImpulseResponseMode() && !IsGeneratorOnlyMode() && !m_values.scope.useGenerator &&
           m_values.scope.inputTransient == 1 && m_values.scope.useTrigger;
}

double CMeasSheet::GetSamplingRate() const { return m_values.GetSamplingRate(); }

// ---- opening and pages -------------------------------------------------------------------------

bool CMeasSheet::OnInitDialog()
{
    // The last mode and channel are set before the base initialisation and again after the combos
    // have corrected out-of-range stored values.
    m_nLastMode = m_values.mode;
    m_nLastChannel = m_values.channelIndex;
    m_bRebuilding = false;
    CPropertySheet::OnInitDialog();

    m_pModeCombo = std::make_unique<CComboBox>();
    m_pModeCombo->Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(10, 8, 300, 248), this, IDC_MODE_COMBO);
    for (const char* name : MeasurementModeNames)
        m_pModeCombo->AddString(name);
    // A stored mode that is negative or beyond the list falls back to 0. The 0 is also written
    // into the values, so the combo and the record agree.
    if (m_pModeCombo->SetCurSel(m_values.mode) == CB_ERR || m_values.mode < 0) {
        m_values.mode = 0;
        m_pModeCombo->SetCurSel(0);
    }
    m_pChannelCombo = std::make_unique<CComboBox>();
    m_pChannelCombo->Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(306, 8, 372, 248), this, IDC_CHANNEL_COMBO);
    // There are 24 entries, and entry n-1 stands for n channels; for example, index 3 is "4 ch.".
    for (int n = 1; n <= 24; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "%d ch.", n);
        m_pChannelCombo->AddString(text);
    }
    if (m_pChannelCombo->SetCurSel(m_values.channelIndex) == CB_ERR || m_values.channelIndex < 0) {
        m_values.channelIndex = 0;
        m_pChannelCombo->SetCurSel(0);
    }
    m_nLastMode = m_values.mode;
    m_nLastChannel = m_values.channelIndex;

    ShowPagesForMode();
    // If the stored page index no longer exists in the rebuilt set, SetActivePageSafe falls back
    // to the first page.
    SetActivePageSafe(m_values.activePage);
    m_bShowMore = ProfileStore::instance().GetProfileInt("Tavelo", kShowMoreKey, 0) != 0;
    for (CMeasPage* p : {static_cast<CMeasPage*>(&m_pageGeneral), static_cast<CMeasPage*>(&m_pageScope),
                         static_cast<CMeasPage*>(&m_pageSweep), static_cast<CMeasPage*>(&m_pageLevels),
                         static_cast<CMeasPage*>(&m_pageMLS)})
        p->ApplyShowMore();
    // This flag is set last, so OnCommand and the accessors read the combos only once both combos
    // and the page set are complete.
    m_bCombosCreated = true;
    return true;
}

void CMeasSheet::ShowPagesForMode()
{
    m_bRebuilding = true;
    // Modes 0 and 1 get Scope and Levels, and mode 0 hides the channel combo. Higher modes get
    // General and Levels. Mode 3 adds Sweep for signal type 0 and MLS for any other type, so mode
    // 3 with signal type 1 gives General, Levels, MLS.
    const int mode = m_pModeCombo ? m_pModeCombo->GetCurSel() : m_values.mode;
    if (m_pChannelCombo)
        m_pChannelCombo->ShowWindow(mode != 0 ? SW_SHOW : SW_HIDE);
    for (CPropertyPage* p : {static_cast<CPropertyPage*>(&m_pageScope), static_cast<CPropertyPage*>(&m_pageSweep),
                             static_cast<CPropertyPage*>(&m_pageGeneral), static_cast<CPropertyPage*>(&m_pageLevels),
                             static_cast<CPropertyPage*>(&m_pageMLS)})
        if (GetPageIndex(p) >= 0)
            RemovePage(p);
    if (mode <= 1) {
        AddPage(&m_pageScope);
        AddPage(&m_pageLevels);
    } else {
        AddPage(&m_pageGeneral);
        AddPage(&m_pageLevels);
        if (mode == 3)
            AddPage(m_pageGeneral.GetSignalType() == 0 ? static_cast<CPropertyPage*>(&m_pageSweep)
                                                        : static_cast<CPropertyPage*>(&m_pageMLS));
    }
    SetActivePageSafe(0);
    if (mode >= 2)
        m_pageGeneral.UpdateControls();
    m_bRebuilding = false;
}

void CMeasSheet::UpdateStimulusPages()
{
    // Only the stimulus page is swapped; General and Levels stay. In mode 3, signal type 0 gives
    // Sweep, 1 gives MLS, and other values give neither. In other modes both pages simply leave.
    m_bRebuilding = true;
    if (GetPageIndex(&m_pageSweep) >= 0)
        RemovePage(&m_pageSweep);
    if (GetPageIndex(&m_pageMLS) >= 0)
        RemovePage(&m_pageMLS);
    if (GetMeasurementMode() == 3) {
        const int s = m_pageGeneral.GetSignalType();
        if (s == 0)
            AddPage(&m_pageSweep);
        else if (s == 1)
            AddPage(&m_pageMLS);
        SetActivePageSafe(0);
    }
    m_bRebuilding = false;
}

bool CMeasSheet::SetActivePageSafe(int index)
{
    // If that index fails, the method tries page 0. It returns false only when the sheet has no
    // pages or page 0 cannot be activated.
    if (SetActivePage(index))
        return true;
    return GetPageCount() > 0 && SetActivePage(0);
}

void CMeasSheet::SetActiveIndexMember()
{
    // With no active page (a negative index), the stored page index is left unchanged.
    if (GetActiveIndex() >= 0)
        m_values.activePage = GetActiveIndex();
}

void CMeasSheet::ToggleShowMore(CMeasPage*)
{
    // Before the combos exist, the flag keeps its value and the pages only reapply it.
    if (m_bCombosCreated)
        m_bShowMore = !m_bShowMore;
    for (CMeasPage* p : {static_cast<CMeasPage*>(&m_pageGeneral), static_cast<CMeasPage*>(&m_pageScope),
                         static_cast<CMeasPage*>(&m_pageSweep), static_cast<CMeasPage*>(&m_pageLevels),
                         static_cast<CMeasPage*>(&m_pageMLS)})
        p->ApplyShowMore();
}

// ---- storing -----------------------------------------------------------------------------------

bool CMeasSheet::SaveSettings()
{
    // A page activation inside a store (the failing page coming to the front) stores nothing.
    if (m_bSaving || !m_hWnd)
        return true;
    // The saving flag is set before any page is touched, so a nested call from a page activation
    // returns at once.
    m_bSaving = true;
    // A full copy is taken so that a refusing page restores everything, including the mode and
    // channel just read from the combos.
    const MeasSheetValues before = m_values;
    if (m_bCombosCreated && m_pModeCombo && m_pChannelCombo) {
        // The last mode is updated here too, so after a store OnCommand sees no pending mode
        // change.
        m_values.mode = m_nLastMode = m_pModeCombo->GetCurSel();
        m_values.channelIndex = m_nLastChannel = m_pChannelCombo->GetCurSel();
    }
    // Pages without a window (never shown, or removed by the mode) are skipped, and their values
    // stay as they were.
    CMeasPage* pages[] = {&m_pageGeneral, &m_pageSweep, &m_pageScope, &m_pageMLS, &m_pageLevels};
    for (CMeasPage* p : pages) {
        if (!p->m_hWnd)
            continue;
        // The General page stores through StoreControls; the other pages use plain UpdateData.
        const bool ok = p == &m_pageGeneral ? m_pageGeneral.StoreControls() : p->UpdateData(true);
        if (!ok) {
            // The page told the user; it comes to the front and nothing of this store stays.
            SetActivePage(p);
            m_values = before;
            m_bSaving = false;
            return false;
        }
        // This turns the sheet's Cancel button into Close, because the values are now stored.
        p->CancelToClose();
    }
    SetActiveIndexMember();
    // Durations are adjusted only in mode 2 and only when the first page was active at store time.
    if (m_values.mode == 2 && m_values.activePage == 0)
        AdjustDurations();
    FillEngineSettings();
    m_bSaving = false;
    // The callback runs only after a successful store and after the saving flag is cleared, so it
    // may store again.
    if (onStored)
        onStored();
    return true;
}

void CMeasSheet::FillEngineSettings()
{
    CMeasurementSettings& settings = CMeasurementSettings::Current();
    m_values.FillMeasurementSettings(settings, m_nLastRunExcitation);
    settings.emphasisName = m_pageGeneral.GetEmphasisName();
    // The emphasis file is kept by name inside the setups' "Filters" folder.
    const CString& emphasis = CMeasBarSettings::Instance().emphasisFile;
    // For example, emphasis "Hall" gives "$(Setups)Filters/Hall.emp", while an empty name gives an
    // empty path.
    settings.emphasisFilePath = emphasis.IsEmpty() ? CString() : CString(("$(Setups)Filters/" + emphasis.str() + ".emp").c_str());
}

void CMeasSheet::AdjustDurations()
{
    const double D = m_pageGeneral.GetMaxDecayTime();
    // The "::" prefix calls the free rule, not this member. Each note it returns is shown to the
    // user in turn.
    const std::vector<CString> messages = ::AdjustDurations(m_values, GetSamplingRate(), D, m_nLastRunExcitation);
    for (const CString& m : messages)
        AfxMessageBox(m);
    if (m_pageGeneral.m_hWnd)
        m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_TOTAL_DURATION, m_values.general.strTotalDuration);
    // The Sweep page is refreshed only when it sits at index 1 of the current page set.
    if (m_pageSweep.m_hWnd && GetPageIndex(&m_pageSweep) == 1) {
        m_pageSweep.UpdateData(false);
        m_pageSweep.UpdateDurations();
    }
    SetActivePageSafe(0);
}

void CMeasSheet::OnClose()
{
    if (!m_hWnd)
        return;
    // With m_bDiscard set, nothing is stored. The flag is cleared at the end, so the next close
    // stores again.
    if (!m_bDiscard && !SaveSettings())
        return;   // a page refused its values: the sheet stays open on that page
    // The show-more state is written to the profile only on a close that goes through.
    ProfileStore::instance().WriteProfileInt("Tavelo", kShowMoreKey, m_bShowMore ? 1 : 0);
    SetActiveIndexMember();
    // The flag is cleared before the combos are destroyed, so the accessors fall back to the
    // stored values.
    m_bCombosCreated = false;
    m_pModeCombo.reset();
    m_pChannelCombo.reset();
    CPropertySheet::DestroyWindow();
    CMeasurementSettings::Current().settingsWindowOpen = false;
    m_bDiscard = false;
}

void CMeasSheet::ShowStoredValues()
{
    if (!m_hWnd || !m_bCombosCreated || !m_pModeCombo || !m_pChannelCombo)
        return;
    // This corrects the mode and channel the same way OnInitDialog does when stored values are out
    // of range.
    if (m_pModeCombo->SetCurSel(m_values.mode) == CB_ERR || m_values.mode < 0) {
        m_values.mode = 0;
        m_pModeCombo->SetCurSel(0);
    }
    if (m_pChannelCombo->SetCurSel(m_values.channelIndex) == CB_ERR || m_values.channelIndex < 0) {
        m_values.channelIndex = 0;
        m_pChannelCombo->SetCurSel(0);
    }
    m_nLastMode = m_values.mode;
    m_nLastChannel = m_values.channelIndex;
    // The page index is captured before the rebuild, which activates page 0, so the stored page
    // can be restored at the end.
    const int activePage = m_values.activePage;
    const auto showInPages = [this] {
        for (CMeasPage* p : {static_cast<CMeasPage*>(&m_pageGeneral), static_cast<CMeasPage*>(&m_pageScope),
                             static_cast<CMeasPage*>(&m_pageSweep), static_cast<CMeasPage*>(&m_pageLevels),
                             static_cast<CMeasPage*>(&m_pageMLS)})
            if (p->m_hWnd)
                p->UpdateData(false);
    };
    // The page set follows the live stimulus: the page windows show the values first, then the
    // mode's pages are put up, and the pages that kept their windows show them again.
    m_bRebuilding = true;
    showInPages();
    ShowPagesForMode();
    // ShowPagesForMode clears the flag when it finishes, so it is set again to keep the second
    // pass quiet.
    m_bRebuilding = true;
    showInPages();
    if (m_pageGeneral.m_hWnd)
        m_pageGeneral.UpdateControls();
    if (m_pageSweep.m_hWnd)
        m_pageSweep.UpdateDurations();
    if (m_pageMLS.m_hWnd)
        m_pageMLS.UpdateDurations();
    m_bRebuilding = false;
    SetActivePageSafe(activePage);
}

bool CMeasSheet::PreTranslateMessage(MSG* msg)
{
    // Escape goes through OnClose, so the values are stored, or the sheet stays open on a refusing
    // page, instead of the sheet's default dismissal.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnClose();
        return true;
    }
    return CPropertySheet::PreTranslateMessage(msg);
}

bool CMeasSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands during a rebuild are reported as handled and never reach the base class.
    if (m_bRebuilding)
        return true;
    if (m_bCombosCreated && m_pModeCombo && m_pChannelCombo) {
        const int mode = m_pModeCombo->GetCurSel();
        // The store runs with the old page set still present. If it is refused, the combo returns
        // to the last mode, so the combo and the pages stay matched.
        if (mode != m_nLastMode) {
            if (SaveSettings()) {
                ShowPagesForMode();
                m_nLastMode = mode;
            } else {
                m_pModeCombo->SetCurSel(m_nLastMode);
            }
        }
        // The pressure-gradient control is checked on every command and shown only for more than
        // one channel.
        if (m_pageGeneral.m_hWnd)
            if (CWnd* w = m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_PRESSURE_GRADIENT))
                w->ShowWindow(GetChannelCount() > 1 ? SW_SHOW : SW_HIDE);
        const int channel = m_pChannelCombo->GetCurSel();
        if (channel != m_nLastChannel) {
            // The engine's channel set-up follows the new count at once.
            CMeasurementSettings::Current().channelCount = channel + 1;
            UpdateChannelsAndSync();
            if (onChannelsChanged)
                onChannelsChanged();
            m_pageGeneral.UpdateControls();
            m_nLastChannel = channel;
        }
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

bool CMeasSheet::PrepareForRun()
{
    // With the sheet closed, the stored values are used as they are.
    if (m_hWnd && !SaveSettings())
        return false;
    // Without a usable rate the engine would play and record at its previous one and the result
    // would be stored as measured at this one: no run starts.
    if (!IsUsableSamplingRate(GetSamplingRate()) || GetSamplingRate() > 2147483647.0) {
        AfxMessageBox(kInvalidSamplingRate, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (IsImpulseResponseMode()) {
        m_pageGeneral.GetStartFrequency();
        m_pageGeneral.GetMaxDecayTime();
    }
    // The deconvolve-at-end flag is written after FillEngineSettings, so the run sees this value
    // last.
    const bool atEnd = m_pageGeneral.CheckMultiWithMls();
    FillEngineSettings();
    CMeasurementSettings::Current().deconvolveAtEnd = atEnd;
    return true;
}

// ---- the MLS sequence shared with the measure bar ------------------------------------------------

MeasSheetValues CMeasSheet::LiveDurationValues() const
{
    // The result is a copy of the stored values, overlaid with the open General page's stimulus
    // index and unvalidated text fields; nothing is stored.
    MeasSheetValues v = m_values;
    if (!m_hWnd)
        return v;
    v.mode = GetMeasurementMode();
    if (m_pageGeneral.m_hWnd) {
        v.general.stimulusType = m_pageGeneral.GetStimulusIndex();
        const std::pair<int, CString*> fields[] = {{CMeasGeneral::IDC_TOTAL_DURATION, &v.general.strTotalDuration},
                                                   {CMeasGeneral::IDC_MAX_DECAY, &v.general.strMaxRevTime},
                                                   {CMeasGeneral::IDC_FS, &v.general.strFs}};
        for (const auto& [id, text] : fields)
            if (const CWnd* w = m_pageGeneral.GetDlgItem(id))
                *text = w->GetWindowText();
    }
    return v;
}

MeasSheetValues::Mls CMeasSheet::LiveMlsValues() const
{
    MeasSheetValues v = LiveDurationValues();
    if (!m_hWnd)
        return v.mls;
    // In mode 3 with the MLS page present, the page's trimmed texts and its type combo overlay the
    // copy. In mode 2 with signal type 1, the store rule is applied to the copy instead. Otherwise
    // the stored MLS values come back.
    if (v.mode == 3 && m_pageMLS.m_hWnd && GetPageIndex(&m_pageMLS) >= 0) {
        const std::pair<int, CString*> fields[] = {{CMeasMLS::IDC_ORDER, &v.mls.order},
                                                   {CMeasMLS::IDC_AVERAGES, &v.mls.averages},
                                                   {CMeasMLS::IDC_PRESENDS, &v.mls.preSends}};
        for (const auto& [id, text] : fields)
            if (const CWnd* w = m_pageMLS.GetDlgItem(id)) {
                *text = w->GetWindowText();
                text->Trim();
            }
        if (const auto* type = static_cast<const CComboBox*>(m_pageMLS.GetDlgItem(CMeasMLS::IDC_TYPE)))
            v.mls.type = type->GetCurSel();
    } else if (v.mode == 2 && v.GetSignalType() == 1) {
        // The rule a store applies on the first page, without its notes: they come with the store.
        ::AdjustDurations(v, v.GetSamplingRate(), ParseMaxDecayText(v.general.strMaxRevTime), m_nLastRunExcitation);
    }
    return v.mls;
}

void CMeasSheet::ShowMlsValues()
{
    if (!m_hWnd)
        return;
    // The window's own notifications stay quiet: these are no edits of the user's in the window.
    const bool rebuilding = m_bRebuilding;
    // The previous flag is restored afterwards, so a call made during a rebuild leaves it set.
    m_bRebuilding = true;
    if (m_pageMLS.m_hWnd) {
        m_pageMLS.UpdateData(false);
        m_pageMLS.UpdateDurations();
    }
    if (m_pageGeneral.m_hWnd) {
        MeasSheetValues v = LiveDurationValues();
        // The stored MLS values are combined with the General page's live durations. The
        // total-duration field is rewritten only when the fit reports a change.
        v.mls = m_values.mls;
        if (FitTotalDurationToAverages(v, v.GetSamplingRate(), ParseMaxDecayText(v.general.strMaxRevTime)))
            m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_TOTAL_DURATION, v.general.strTotalDuration);
    }
    m_bRebuilding = rebuilding;
}

// ---- stimulus export ---------------------------------------------------------------------------

bool CMeasSheet::ExportSweepToWav()
{
    // An open sheet stores first, and a refusing page ends the export.
    if (m_hWnd && !SaveSettings())
        return false;
    const double fs = GetSamplingRate();
    if (!IsUsableSamplingRate(fs) || fs > 2147483647.0) {
        AfxMessageBox(kInvalidSamplingRate, MB_OK | MB_ICONSTOP);
        return false;
    }
    // Any non-sweep excitation only triggers a warning. The export goes on with a sweep, because
    // the signal type is forced to 0 below.
    if (GetExcitationType() != 0)
        AfxMessageBox("This feature is currently only supported for sweep signal");
    const double N = std::trunc(m_pageSweep.GetSequenceLength());
    const double count = std::trunc(SheetNumber(m_values.sweep.strPreSends)) + std::trunc(SheetNumber(m_values.sweep.strAvgNo));
    // Two channels of 16 bits after a 44-byte header: beyond 4 GiB a WAV file cannot count its data.
    const double bytes = N * std::max(count, 0.0) * 4.0 + 44.0;
    if (!(N >= 1.0) || !(count >= 0.0) || bytes > 4294967295.0 || N > 2147483647.0) {
        AfxMessageBox("The sweep cannot be written as a .wav-file: it would be larger than 4 GiB.",
                      MB_OK | MB_ICONSTOP);
        return false;
    }
    const double end = m_pageGeneral.GetEndFrequency();
    char name[512];
    // The end frequency is truncated to an integer. For example, fs 48000, start 20, end 20000,
    // length 1.5 and 4 sequences give
    // "SweepExport_Fs48000_FreqStart20_EndFreq20000_SeqLen1.50_SeqNr4.wav".
    std::snprintf(name, sizeof name, "%sSweepExport_Fs%1.0f_FreqStart%1.0f_EndFreq%s_SeqLen%1.2f_SeqNr%d.wav", "", fs,
                  m_values.general.startFreq, std::to_string(static_cast<long long>(end)).c_str(),
                  m_values.sweep.sweepLenInSec, static_cast<int>(count));
    const CString path = CString((StoredPath::SetupsRoot() + name).c_str());

    const int playBits = CMeasurementSettings::Current().playbackBits;
    std::string text = "The sweep will now be written as a stereo .wav-file:\n" + path.str() + "\n\n" +
                       "This feature is intended for writing the stimulus to a CD for remote measurements.";
    // These are warnings only; neither the rate nor the bit width is changed.
    if (fs != 44100.0)
        text += "\n\nWarning! The sampling frequency must be 44100 Hz for it to be written to a standard CD";
    if (playBits != 16)
        text += "\n\nWarning! The number of bits must be 16 for it to be written to a standard CD";
    if (count < 2)
        text += "\n\nWarning! The number of sequences to be written is less than 2. When you use this for "
                "measurements, make sure the measurement takes place when the stimulus is played (not before or "
                "after).\n\nClick 'OK' to export the wav-file.";
    AfxMessageBox(text.c_str());

    std::vector<int> sweep;
    // A failed allocation of N samples is reported to the user and ends the export.
    try {
        sweep.assign(static_cast<size_t>(N), 0);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Could not allocate memory for data to generate sweep.");
        return false;
    }
    // The engine settings are filled before generation, so the sweep follows the values just
    // stored.
    FillEngineSettings();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const int savedSignal = engine.signalType;
    engine.signalType = 0;
    // The file holds 16-bit samples whatever the play width: the sweep is made at 16 bits.
    const int generated = GenerateSweep(16, sweep.data(), false, static_cast<int>(N));
    // The signal type is restored before the result is checked, so a failed generation also leaves
    // it as it was.
    engine.signalType = savedSignal;
    // A nonzero return ends the export without a message here.
    if (generated != 0)
        return false;
    std::vector<int16_t> samples(sweep.size());
    // Samples are clamped to the 16-bit range before narrowing, so out-of-range values saturate
    // instead of wrapping.
    for (size_t i = 0; i < sweep.size(); ++i)
        samples[i] = static_cast<int16_t>(std::clamp(sweep[i], -32768, 32767));
    // One sequence of N samples is passed together with the sequence count, the rate as an int,
    // and 16 bits.
    if (!CMeasFileIO::Instance().SaveStereoWav(samples.data(), static_cast<int>(N), static_cast<int>(count), path,
                                               static_cast<int>(fs), 16)) {
        AfxMessageBox("An error occured. Cannot write to .wav-file");
        return false;
    }
    return true;
}

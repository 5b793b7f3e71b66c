#pragma once
// The modeless "Measurement Settings" sheet: five pages, of which the chosen measurement mode
// shows a subset, and above the tabs the mode and channel-count combos. One object lives for the
// whole run; its window comes and goes. Every accessor answers from the live controls while the
// window is open and from the stored values otherwise; every store fills the engine's record.
#include <functional>
#include <memory>

#include "engine/MeasSheetValues.h"
#include "framework/CComboBox.h"
#include "framework/CPropertySheet.h"
#include "setups/CMeasGeneral.h"
#include "setups/CMeasLevels.h"
#include "setups/CMeasMLS.h"
#include "setups/CMeasSinusoid.h"
#include "setups/CMeasSweptSine.h"

class CMeasSheet : public CPropertySheet {
public:
    enum : int { IDS_CAPTION = 62498, IDC_MODE_COMBO = 3001, IDC_CHANNEL_COMBO = 3002 };

    explicit CMeasSheet(CWnd* parentWnd = nullptr);
    ~CMeasSheet() override;

    MeasSheetValues& Values() { return m_values; }
    // Opens the window (modeless) when it is closed.
    bool Open();
    bool IsOpen() const { return m_hWnd != nullptr; }

    // ---- accessors ---------------------------------------------------------------------------
    int GetMeasurementMode() const;
    bool IsImpulseResponseMode() const { return GetMeasurementMode() > 1; }
    bool IsGeneratorOnlyMode() const { return GetMeasurementMode() == 0; }
    int GetChannelCount() const;
    bool IsImpulseResponseComputed() const;
    int GetExcitationType() const;
    int GetSignalType() const;
    bool IsSingleMode() const;
    int GetExternalStimulus() const;
    bool IsTriggeredRecording() const;
    double GetSamplingRate() const;

    // ---- operations --------------------------------------------------------------------------
    // Stores the window's state; false (after the page's message, with that page selected and
    // nothing stored) when a page refuses its values.
    bool SaveSettings();
    void OnClose();
    // The open window shows the stored values again (after a setup has replaced them).
    void ShowStoredValues();
    void ShowPagesForMode();
    void UpdateStimulusPages();
    void AdjustDurations();
    void ToggleShowMore(CMeasPage* page);
    bool SetActivePageSafe(int index);
    void SetActiveIndexMember();
    // Before every run: stores the open sheet, runs the correcting accessors (start frequency,
    // decay time, Multi with MLS) and fills the engine's record. False when a page refused its
    // values (the run is not started).
    bool PrepareForRun();
    // Writes the sweep as a stereo 16-bit WAV file into the setups folder; false when refused.
    bool ExportSweepToWav();

    // ---- the MLS sequence the measure bar shows too ---------------------------------------
    // The MLS values (order, type, averages, pre-sends) the window stands for while open: the MLS
    // page's fields in the advanced mode, and with an MLS in the impulse-response mode what a
    // store derives from the total duration; otherwise the stored ones.
    MeasSheetValues::Mls LiveMlsValues() const;
    // The stored MLS values changed outside the window (in the measure bar): the open window shows
    // them, its total duration following the averages where the mode derives one from the other.
    void ShowMlsValues();

    CComboBox* GetModeCombo() const { return m_pModeCombo.get(); }
    CComboBox* GetChannelCombo() const { return m_pChannelCombo.get(); }

    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* msg) override;

    // ---- members -----------------------------------------------------------------------------
    MeasSheetValues m_values;
    CMeasMLS m_pageMLS;
    CMeasLevels m_pageLevels;
    CMeasGeneral m_pageGeneral;
    CMeasSweptSine m_pageSweep;
    CMeasSinusoid m_pageScope;
    bool m_bDiscard = false;
    bool m_bCombosCreated = false;
    bool m_bShowMore = true;
    bool m_bRebuilding = false;
    bool m_bSaving = false;
    int m_nLastMode = 2;
    int m_nLastChannel = 0;
    // The engine's excitation type of the current or last run (0 before the first run).
    int m_nLastRunExcitation = 0;
    // The sequencer's automatic restart goes off when a stepped series passes its stop level.
    std::function<void()> onSeriesEnd;
    // The engine's channel set-up after the channel count changed.
    std::function<void()> onChannelsChanged;
    // The measurement setup's modified state after a store.
    std::function<void()> onStored;
    // A field of the open window that the MLS values follow was edited (before it is stored).
    std::function<void()> onMlsEdited;

private:
    void FillEngineSettings();
    // The stored values with the open window's mode and its Imp/Freq Res page's stimulus, total
    // duration, decay time and sampling rate.
    MeasSheetValues LiveDurationValues() const;
    std::unique_ptr<CComboBox> m_pModeCombo;
    std::unique_ptr<CComboBox> m_pChannelCombo;

    DECLARE_MESSAGE_MAP()
};

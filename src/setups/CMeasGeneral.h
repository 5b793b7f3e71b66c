#pragma once
// The "Imp/Freq Res" page of the measurement settings sheet: the nine steps of an impulse or
// frequency response measurement (decay time, duration, stimulus and output, emphasis, Fs and
// range, reference, correction, mode and saving, harmonic distortion).
#include "setups/CMeasPage.h"

class CMeasGeneral : public CMeasPage {
public:
    enum : int {
        IDD = 443,
        IDC_MAX_DECAY = 1601, IDC_TOTAL_DURATION = 1602, IDC_MODE = 1605, IDC_SAVING = 1606,
        IDC_EMPHASIS_AT = 1610, IDC_EMPHASIS_TYPE = 1611, IDC_REFERENCE = 1615, IDC_CORRECT = 1616,
        IDC_START_FREQ = 1618, IDC_END_FREQ = 1619, IDC_WHEN = 1621, IDC_HARM_DIST = 1623,
        IDC_CORRECTION_LIST = 1625, IDC_CORRECTION_SAVE = 1626, IDC_FILTER_LABEL = 1629,
        IDC_WHEN_LABEL = 1630, IDC_FS = 1631, IDC_CONNECT_TEXT = 1632, IDC_CARD = 1634, IDC_DELAY = 1635,
        IDC_HARM_LABEL = 1636, IDC_RANGE_LABEL = 1641, IDC_RANGE_TO = 1642, IDC_DURATION_LABEL = 1653,
        IDC_DECAY_LABEL = 1654, IDC_STIMULUS = 1423, IDC_OUTPUT = 1424, IDC_PRESSURE_GRADIENT = 1873,
        IDC_SAVING_DEFAULTS = 11, IDC_TASKS = 1639, IDC_OPTIONS = 1617, IDC_DETAILS = 1262,
        IDC_STEP_FIRST = 1643, IDC_STEP_LAST = 1651,   // "&1." .. "&9.": each step's help
    };

    CMeasGeneral(CMeasSheet* sheet, MeasSheetValues* values);

    // Live while the page's window exists, else the stored members.
    double GetSamplingRate() const;
    int GetStimulusIndex() const;
    int GetSignalType() const;
    int GetExcitationType() const;
    bool IsSingleSweep() const { return GetStimulusIndex() == 0; }
    // Corrects a start frequency outside (0, end) with its message.
    double GetStartFrequency();
    double GetEndFrequency() const;
    // Corrects a decay time not above 0 to 1.5 s with its message.
    double GetMaxDecayTime();
    bool CheckMultiWithMls();
    bool UsesLoopbackReference() const;
    // The emphasis filter's name for the records: "STI/RASTI", "STIrMale", "STIrFemale", "Pink",
    // "LowBoost", or the measure bar's emphasis file; "" for any other choice.
    CString GetEmphasisName() const;
    // The correction file of a channel at a sampling rate, "" (after its message) when missing.
    CString GetSystemCorrectionFileName(int channel, int fs) const;
    // Controls to members (live only).
    bool StoreControls();
    void UpdateControls();
    // "File Loop...": the file the excitation plays ("Excitation_FromFileName").
    void ChoosePlaybackFile();
    // Saves the measurement of the active plot as the correction files of a name the user
    // confirms (proposed: the recording device of the first input pair). The menu command
    // (fromPage false) makes the name the correction in use; the page's "<-" selects it in the
    // correction list, which the page stores with its other controls. True when saved.
    bool SaveMeasurementAsSystemCorrection(bool fromPage = false);

protected:
    unsigned HelpTopic() const override { return 641; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnSetActive() override;

    void OnDecaySelected();
    void OnDurationSelected();
    // The chosen entry's number (the fallback where it reads as none) becomes the combo's first
    // entry, the one its edit field shows.
    void ChosenNumberToTop(int id, double (*number)(const CString&), double fallback);
    void OnStimulusChanged();
    void OnReferenceChanged();
    void OnModeChanged();
    void OnEndFrequencyCheck();
    void OnCorrect();
    // "Ca&rd..." and "D&elay...": the sound-card settings and the system delay.
    void OnSoundCard();
    void OnSystemDelay();
    void OnCalibrationOptions();
    // "&T..." and "&...": the frame's measurement tasks and saving defaults.
    void OnTasks();
    void OnSavingDefaults();
    void OnHarmonicDistortion();
    void OnStepHelp(unsigned id);
    void OnDetails();
    void OnCorrectionSave();
    void OnEmphasisFilter();
    void UpdateModeLabels();
    void FillCorrectionList();

    DECLARE_MESSAGE_MAP()
};

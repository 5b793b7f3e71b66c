#pragma once
// The "Scope" page of the generator-only and scope modes: what the sound card plays (a sine set
// with a slider, noise or a file loop), the block length, averages and the trigger of input-only
// recording.
#include "setups/CMeasPage.h"

class CMeasSinusoid : public CMeasPage {
public:
    enum : int {
        IDD = 436, IDC_SLIDER = 1591, IDC_SINE_FREQ = 1623, IDC_SIGNAL = 1624, IDC_GENERATOR_ON = 1625,
        IDC_TRIGGER = 1626, IDC_LINEAR = 1627, IDC_INPUT_TYPE = 1632, IDC_BLOCK = 1634, IDC_AVERAGES = 1635,
        IDC_BLOCK_SAMPLES = 1679, IDC_PRESEND = 1680, IDC_TRIGGER_MS = 1681, IDC_TRIGGER_LEVEL = 1682,
        IDC_SIGNAL_LABEL = 1683, IDC_AVERAGES_LABEL = 1684, IDC_BLOCK_LABEL = 1686, IDC_SPIN = 1691,
        IDC_TYPE_LABEL = 1692, IDC_INPUT_LABEL = 1694, IDC_SOURCE_LABEL = 1695, IDC_PRESEND_LABEL = 1696,
        IDC_FILTERING_ON = 1073, IDC_FILTER_SETTINGS = 1838, IDC_MODE = 1605, IDC_SAVING = 1606, IDC_OUTPUT = 1424,
        IDC_FS = 1631, IDC_SAVING_DEFAULTS = 11, IDC_TASKS = 1639,
    };
    CMeasSinusoid(CMeasSheet* sheet, MeasSheetValues* values);

    int GetExcitationType() const;
    double GetSamplingRate() const;
    // Samples of a block (at least the list's shortest, 256); 0 without a usable Fs.
    int GetBlockLength() const;
    bool IsSliderLinear() const;

protected:
    // "Signal Generator Only" has a topic of its own.
    unsigned HelpTopic() const override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    void OnFrequencyTyped();
    void OnSpin(NMHDR* hdr, LRESULT* result);
    void OnLinear();
    // "&Filtering": the oscilloscope's filter choice.
    void OnFilterSettings();
    void OnSignalChanged();
    void OnGeneratorStates();
    void OnTriggerStates();
    void OnFsChanged();
    void OnBlockChanged();
    // "Single" shows the saving choice and its buttons, "Multi" hides them.
    void OnResultMode();
    void OnSavingDefaults();
    void OnTasks();
    void FillBlockList();
    void SliderRangeAndPosition();
    DECLARE_MESSAGE_MAP()

private:
    int m_nSliderCount = 0;
};

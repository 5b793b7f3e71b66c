#pragma once
// "General Frequency Domain Settings" over a view's frequency-domain record: the Fourier-transform
// size, the reference measurement and its operation, inversion, the scope-mode scaling, averaging
// and the two time windows (opened from here). OK keeps what is shown; the buttons that open the
// time windows, pick the reference or change the size act at once, as the record is the live store.
#include <functional>
#include <vector>

#include "core/FreqDomainSettings.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CFreqDomainSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 175,
        IDC_FREQ_SEPARATION = 1025,
        IDC_BROWSE = 1034,
        IDC_SCOPE_TRANSFER = 1061,
        IDC_TIME_WINDOW = 1073,
        IDC_REF_WINDOW = 1074,
        IDC_SET_ACTIVE_AS_REF = 1075,
        IDC_TIME_DATA_SETTINGS = 1076,
        IDC_FFT_POW2 = 1079,
        IDC_FFT_EXACT = 1080,
        IDC_FFT_FIXED = 1081,
        IDC_REF_FILE = 1082,
        IDC_FFT_SIZE = 1083,
        IDC_INVERT = 1085,
        IDC_DIVIDE_FREQ_REF = 1086,
        IDC_UPDATE_REF = 1087,
        IDC_MEMORY = 1088,
        IDC_REF_LIST = 1089,
        IDC_SCOPE_MODE = 1090,
        IDC_FILE = 1091,
        IDC_UNIQUE_REF_WINDOW = 1092,
        IDC_TIME_PROCESSING = 1093,
        IDC_OPERATION = 1094,
        IDC_FREQ_RES_LINE = 1107,
        IDC_USE_TIME_CONSTANT = 1698,
        IDC_TIME_CONSTANT = 1699,
        kHelpTopic = 760,
    };
    enum : unsigned { IDS_FFT_BELOW_WINDOW = 34480, IDS_FFT_BELOW_REF_WINDOW = 34481, IDS_NO_FILE = 34510 };

    explicit CFreqDomainSettingsDlg(FreqDomainSettings& settings, CWnd* parent = nullptr);

    // What the dialog asks of its owner. Window lengths are in samples, with the reference's for
    // the window it is cut with.
    std::function<int()> m_generalWindowLength;
    std::function<int()> m_referenceWindowLength;
    // The active plot channel's sampling frequency, 0 without one.
    std::function<double()> m_activeSampleRate;
    std::function<void()> m_runTimeWindow;
    std::function<void()> m_runReferenceWindow;
    std::function<void()> m_runTimeDataSettings;
    std::function<void()> m_setActiveAsReference;
    // "&Memory:" or "&File:" clicked: the owner shows the reference as the settings then say
    // (the record holds the shown source while it runs).
    std::function<void()> m_referenceSourceChanged;
    // The channels that can be the reference in memory, and which of them is it (-1: none); a
    // new choice is handed on at once.
    std::vector<CString> m_referenceItems;
    int m_nMemoryListIndex = -1;
    std::function<void(int)> m_onReferenceSelected;
    // The active plot is a waterfall whose FFT size is its own.
    bool m_bWaterfallActive = false;
    bool m_bWaterfallOwnSize = false;

    // The size from the shown mode (or the record's while closed) and the windows.
    void ComputeFFTSize();
    // After a change of the size controls: warnings for a fixed size below a window, then the
    // size and the frequency separation.
    void CheckFFTSize();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOperationSelChange();
    void OnSourceRadio();
    void OnSizeModeRadio();
    void OnFFTSizeSelChange();
    void OnFFTSizeEdit();
    void OnReferenceSelChange();
    void OnUniqueWindow();
    void OnTimeProcessing();
    void OnScopeTransfer();
    void OnUseTimeConstant();
    void OnTimeWindow();
    void OnReferenceWindow();
    void OnTimeDataSettings();
    void OnSetActiveAsRef();
    void OnBrowse();
    void OnHelp();
    int ShownSizeMode() const;
    void UpdateFrequencySeparation();
    void Enable(int id, bool on);

    FreqDomainSettings& s_;
    int m_nRefSource = 0;
    CComboBox m_comboRefList;

    DECLARE_MESSAGE_MAP()
};

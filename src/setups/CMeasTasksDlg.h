#pragma once
// "Measurement Tasks": what runs around every measurement (a program before and after, delays,
// the levels window, automatic restart) and what happens to a measurement once performed or
// opened (plotting, memory, parameters, export). The dialog runs nothing; the document, the
// frame, the sequencer and the plot windows read its members. It owns the tasks section of the
// measurement setup file, so a setup written after OK holds what the user chose.
#include <functional>
#include <iosfwd>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "setups/SetupSection.h"

class CMeasBarSettings;

class CMeasTasksDlg : public CDialog, public SetupSection {
public:
    enum : int {
        IDD = 253,
        IDC_EXPORT = 1775, IDC_PARAMETER_SET = 1060, IDC_AVERAGE = 1042, IDC_RUN_NEW = 1005, IDC_AVERAGE_NO = 1045,
        IDC_DELAY_BEFORE = 1048, IDC_DELAY_BETWEEN = 1046, IDC_EXE_AFTER = 1047, IDC_RUN_AFTER = 1007,
        IDC_MEMORY = 1112, IDC_SAVING = 1111, IDC_LEVELS = 1043, IDC_CALCULATE = 1011, IDC_PLOTTING = 1009,
        IDC_INTERMEDIATE = 1044, IDC_RUN_BEFORE = 1012, IDC_EXE_BEFORE = 1049, IDC_BROWSE_BEFORE = 1868,
        IDC_BROWSE_AFTER = 1008, IDC_BROWSE_LOG = 1776, IDC_EXPORT_OPTIONS = 1777, IDC_PLOT_CHANNELS = 1010,
        IDC_AUTO_SAVE = 1041,
    };
    // The longest wait a delay may ask for: one day, in seconds.
    static constexpr double kMaxDelaySeconds = 86400.0;

    explicit CMeasTasksDlg(CWnd* parent = nullptr);
    ~CMeasTasksDlg() override;

    // The dialog writes and reads the tasks section of `settings` from now on (and gives it back
    // when it goes). The saving choice in that section stays the settings sheet's.
    void AttachTo(CMeasBarSettings& settings);

    // ---- the tasks section ----------------------------------------------------------------------
    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

    CString GetExecutableAfter() const { return m_strExecutable; }
    CString GetExecutableBefore() const { return m_strPreRunExe; }
    CString GetLogFile() const { return m_strLogFile; }
    // A delay as whole milliseconds to wait: 0 for a negative, NaN or infinite value, at most a day.
    static unsigned DelayMilliseconds(double seconds);

    CComboBox m_cbExport, m_cbParameterSet;
    int m_bAverage = 0;
    int m_bRunNew = 0;
    unsigned m_nAverageNo = 0;
    float m_fDelayBefore = 0;
    float m_fDelayInBetween = 0;
    CString m_strExecutable;
    int m_bRunExecutable = 0;
    int m_nMemory = 0;
    int m_nSaving = 0;
    int m_bDisplayLevels = 1;
    int m_bCalculateParameters = 0;
    int m_nPlotting = -1;
    int m_bIntermediate = 0;
    int m_nParameterSet = -1;
    int m_nExport = 0;
    int m_bPreRunExe = 0;
    CString m_strPreRunExe;
    CString m_strLogFile;
    CString m_strLogFileChosen;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCalculateParameters();
    void OnBrowseExecutableBefore() { BrowseExecutable(IDC_EXE_BEFORE); }
    void OnBrowseExecutableAfter() { BrowseExecutable(IDC_EXE_AFTER); }
    void BrowseExecutable(int editId);
    void OnBrowseLogFile();
    void OnExportChoiceChange();
    void OnExportOptions();
    void OnHelp();

public:
    // The third export entry names the results file being chosen.
    void UpdateAppendItem();
    // "&Options..." beside the export list: the copy-data options, where the program has them.
    std::function<void()> onExportOptions;

private:
    CMeasBarSettings* m_pSettings = nullptr;
    DECLARE_MESSAGE_MAP()
};

#pragma once
// "Finding mixer gain steps": starts and stops the gain-step search of one mixer side and shows
// how it went. The search itself runs block by block while the engine records
// (CLevelCalibrationDlg::ProcessGainStepBlock).
#include "framework/CDialog.h"

class CFindingMixerGainStepsDlg : public CDialog {
public:
    enum : int {
        IDD = 282,
        IDC_BITMAP = 1361,
        IDC_FIND = 1362,
        IDC_CLOSE = 1363,
        IDC_TEXT = 1364,
        IDC_CANCEL_CALIBRATION = 1360,
        IDC_LEVEL = 1793,
    };
    static const char* const kConnectText;     // string 62476
    static const char* const kPerformingText;  // string 62475

    explicit CFindingMixerGainStepsDlg(CWnd* parent = nullptr);

    // The side: input (true) or output.
    void SetInput(bool input) { m_bInput = input; }
    bool IsInput() const { return m_bInput; }
    // The edit's text while the window exists, else the stored text, within -70..0.
    double GetOutputCalibrationLevel() const;
    // The search ended with a file: the finished state.
    void ShowFinished();
    bool IsSearching() const { return m_searching; }
    // The dialog open at the moment.
    static CFindingMixerGainStepsDlg* Active();

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    void start();
    void cancelSearch();

    bool m_bInput = true;
    bool m_searching = false;
};

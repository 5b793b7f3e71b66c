#pragma once
// The settings of one of the four time plot types (time data, step response, energy-time curve,
// Schroeder curve): axes, vertical scaling, the speed of sound that distances use, processing,
// filtering and the options of the energy-time and Schroeder curves. Edits the record it is
// given when OK is pressed; the speed of sound is stored in m/s whatever unit it is shown in.
#include <functional>

#include "framework/CDialog.h"
#include "plot/PlotSettings.h"

class CTimeDataSettingsDlg : public CDialog {
public:
    enum : int {
        IDD_TIME_DATA = 168,
        IDD_STEP_RESPONSE = 292,
        IDD_ETC = 291,
        IDD_SCHROEDER = 290,
        IDC_XAXIS = 1069,
        IDC_YAXIS = 1070,
        IDC_SCALING = 1074,
        IDC_SCALE_FACTOR = 1075,
        IDC_SPEED = 1068,
        IDC_SPEED_UNIT = 1077,
        IDC_PROCESS_TYPE = 1071,
        IDC_FILTERING = 1073,
        IDC_FILTER_OPTIONS = 1200,
        IDC_REMOVE_DC = 1072,
        IDC_SPECIAL_GROUP = 1198,
        IDC_SPECIAL = 1076,
        IDC_FAST = 1078,
        IDC_SUBTRACT_REFERENCE = 1834,
        IDC_SET_ACTIVE_AS_REFERENCE = 1080,
        IDC_ROOM_OPTIONS = 1574,
        IDC_DISPLAY_WINDOW = 1079,
        IDC_WINDOW_OPTIONS = 1201,
    };
    static constexpr double kFeetPerMetre = 0.3048;   // metres per foot

    // `kind`: 0 time data, 1 step response, 2 energy-time curve, 3 Schroeder curve.
    CTimeDataSettingsDlg(TimeDataSettings& record, int kind, CWnd* parent = nullptr);
    static int TemplateOf(int kind);

    // The owner's dialogs the buttons open (none in a bare dialog).
    std::function<void()> m_runFilterSettings, m_runTimeWindow, m_runRoomAcousticsOptions, m_setActiveAsReference;
    // Set while another settings dialog runs this one: only the processing options are offered.
    bool m_bOpenedFromOtherDialog = false;

    // The speed of the speed box in m/s (1 for an unknown unit).
    double GetSpeedOfSound() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelchangeSpeedUnit();
    void OnSelchangeScaling();
    void OnFilterOptions();
    void OnWindowOptions();
    void OnRoomOptions();
    void OnSetActiveAsReference();
    void OnHelp();

    TimeDataSettings& m_record;
    TimeDataSettings m_edit;
    int m_nKind;
    double m_dShownSpeedOfSound = 344.0;
    int m_nShownSpeedUnit = 0;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// One filter choice: band-pass, band-stop, low-pass, high-pass, the room-acoustics band-pass
// bank or a low-pass and high-pass pair. Edits the record it is given when OK is pressed, after
// checking the frequencies and the bandwidth.
#include "framework/CDialog.h"
#include "core/FilterSettings.h"

class CFilterSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 400,
        IDC_TYPE = 1075,
        IDC_CUTOFF = 1195,
        IDC_LPHP_ORDER = 1194,
        IDC_LPHP_DIRECTION = 1081,
        IDC_SEVERAL_BANDS = 1199,
        IDC_CENTRE_LABEL = 1839,
        IDC_CENTRE = 1065,
        IDC_DASH = 1380,
        IDC_CENTRE_END = 1077,
        IDC_BAND_FROM = 1082,
        IDC_BAND_TO = 1083,
        IDC_BANDWIDTH_LABEL = 1791,
        IDC_OCTAVE = 1067,
        IDC_ROOM_BANDWIDTH = 1792,
        IDC_ORDER_LABEL = 1790,
        IDC_BPBS_ORDER = 1080,
        IDC_DIRECTION_LABEL = 1789,
        IDC_BPBS_DIRECTION = 1078,
        kHelpTopic = 917,
        kRoomAcoustics = 4,
        kRange = 5,
    };

    CFilterSettingsDlg(FilterSettings& record, CWnd* parent = nullptr);

    // Runs the dialog; a single-band run hides the several-bands controls (except for a range).
    int DoModalWithMode(bool singleBandOnly);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelchangeType();
    void OnSeveralBands();
    void OnSelchangeBandFrom();
    void OnSelchangeBandTo();
    void OnSelchangeRoomAcousticsBandwidth();
    void OnHelp();
    // The value checks of OK, in order; false after the message.
    bool Validate();
    int SelectedType() const;

    FilterSettings& m_record;
    FilterSettings m_edit;
    bool m_bSingleBandOnly = true;
    bool m_bSelectWholeRange = false;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// "Measurement information": the information lines of a chosen channel, copied to the clipboard
// on request, and the channel routed to the active plot or all plots of the active view.
#include <vector>

#include "core/CChannelRef.h"
#include "framework/CDialog.h"

class CComboBox;
class CListBox;
class CTaveloDoc;

class CMeasurementInfoDlg : public CDialog {
public:
    enum : int {
        IDD = 460,
        IDC_MEASUREMENT = 1451,
        IDC_LINES = 1452,
        IDC_UPDATE_IN = 1453,
        IDC_CLEAR = 1706,
        IDC_COPY = 1750,
    };

    CMeasurementInfoDlg(CTaveloDoc* document, CWnd* parent = nullptr);
    ~CMeasurementInfoDlg() override;

    const std::vector<CString>& GetLines() const { return lines_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnMeasurementChange();
    void OnClear();
    void OnCopy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowLines();
    CComboBox* combo() const;
    CListBox* list() const;
    CTaveloDoc* document_;
    std::vector<CString> lines_;
};

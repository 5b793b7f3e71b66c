#pragma once
// The modeless "Log Window": a heading and a list of lines, filled by the format conversion.
#include "framework/CDialog.h"

class CLogWindowDlg : public CDialog {
public:
    enum : int { IDD = 220, IDC_HEADING = 1176, IDC_LIST = 1175 };
    explicit CLogWindowDlg(CWnd* parent = nullptr);

    bool Clear();
    bool AddLine(const char* text);
    bool SetHeading(const char* text);
    bool IsClosed() const { return m_bClosed; }
    std::vector<CString> GetLines() const;

    bool OnInitDialog() override;
    void OnClose();
    void OnOK() override;

    CString m_strHeading = "Curve";

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool m_bClosed = true;
    std::vector<CString> m_lines;

    DECLARE_MESSAGE_MAP()
};

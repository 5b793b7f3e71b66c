#pragma once
// The chart control's own export: the chart as a picture file of a chosen format and size. The
// file is written when OK is pressed; a file that cannot be written keeps the dialog open with
// the reason.
#include "framework/CDialog.h"

class ChartWidget;

class ChartExportDlg : public CDialog {
public:
    enum : int {
        IDD = 33075,
        IDC_FORMAT = 1001,
        IDC_WIDTH = 1002,
        IDC_HEIGHT = 1003,
        IDC_FILE = 1004,
        IDC_BROWSE = 1005,
    };
    enum Format { Png, Jpeg, Bmp, Pdf, Svg };
    static constexpr const char* kNoFileMessage = "Please choose the file to export the chart to.";
    static constexpr const char* kSizeMessage = "The width and height must be between 16 and 10000 pixels.";

    explicit ChartExportDlg(ChartWidget& chart, CWnd* parent = nullptr);

    int m_nFormat = Png;
    int m_nWidth = 0;    // the chart's own size when the dialog is made
    int m_nHeight = 0;
    CString m_strFile;
    // The file written last (with the format's extension added where it had none of its own).
    const CString& WrittenFile() const { return m_strWritten; }

    static const char* Extension(int format);
    // The path with the format's extension, unless it already ends in it.
    static CString WithExtension(const CString& path, int format);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    ChartWidget& m_chart;
    CString m_strWritten;
};

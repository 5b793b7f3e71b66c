/*
 * Lets the user pick a picture format, a size in pixels and a target file for one ChartWidget,
 * then passes them to ChartPicture::Save on OK. The size starts at the widget's current size, and
 * DoDataExchange moves the four fields between the controls and the members. OnBrowse and OnOK
 * both read the controls first. The chosen format reaches the saved file only through the path's
 * extension, which WithExtension adds, because Save picks the format by extension alone.
 */
#include "chart/ui/ChartExportDlg.h"

#include "chart/ui/ChartPicture.h"
#include "chart/ui/ChartWidget.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/MessageMap.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = ChartExportDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Export Chart", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "&Format:"),
                  rc::COMBOBOX(D::IDC_FORMAT, CBS_DROPDOWNLIST,
                               {"PNG picture", "JPEG picture", "Bitmap", "PDF document", "SVG drawing"}, 16)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "&Width [pixels]:"), rc::EDITTEXT(D::IDC_WIDTH, ES_AUTOHSCROLL, 8)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "&Height [pixels]:"), rc::EDITTEXT(D::IDC_HEIGHT, ES_AUTOHSCROLL, 8)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "File:"),
                  rc::ROW({rc::EDITTEXT(D::IDC_FILE, ES_AUTOHSCROLL, 30), rc::PUSHBUTTON(D::IDC_BROWSE, "&Browse...")})),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Export"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

// One filter per Format value, in the enum's order, so a format index picks its own entry.
const char* const kFilters[] = {"PNG picture (*.png)|*.png||", "JPEG picture (*.jpg)|*.jpg||", "Bitmap (*.bmp)|*.bmp||",
                                "PDF document (*.pdf)|*.pdf||", "SVG drawing (*.svg)|*.svg||"};
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(ChartExportDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

ChartExportDlg::ChartExportDlg(ChartWidget& chart, CWnd* parent)
    : CDialog(IDD, parent), m_nWidth(chart.width()), m_nHeight(chart.height()), m_chart(chart)
{
}

// Any value outside the Format enum gives ".png", the same fallback OnBrowse and OnOK use.
const char* ChartExportDlg::Extension(int format)
{
    switch (format) {
    case Jpeg: return ".jpg";
    case Bmp: return ".bmp";
    case Pdf: return ".pdf";
    case Svg: return ".svg";
    default: return ".png";
    }
}

CString ChartExportDlg::WithExtension(const CString& path, int format)
{
    const CString ext = Extension(format);
    // The match ignores case, so "chart.PNG" stays as it is for Png. For Pdf, "chart" becomes
    // "chart.pdf"; for Svg, "chart.png" becomes "chart.png.svg".
    if (path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
        return path;
    // ".jpeg" is also kept for Jpeg, since ChartPicture accepts both spellings.
    if (format == Jpeg && path.GetLength() > 5 && path.Right(5).CompareNoCase(".jpeg") == 0)
        return path;
    return path + ext;
}

void ChartExportDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_FORMAT, m_nFormat);
    DDX_Text(pDX, IDC_WIDTH, m_nWidth);
    DDX_Text(pDX, IDC_HEIGHT, m_nHeight);
    DDX_Text(pDX, IDC_FILE, m_strFile);
}

void ChartExportDlg::OnBrowse()
{
    // Reads the controls first so that the format and file name just typed seed the file dialog.
    UpdateData(true);
    FileDialogRequest req;
    req.open = false;
    const int format = m_nFormat >= Png && m_nFormat <= Svg ? m_nFormat : Png;
    req.filter = kFilters[format];
    req.defaultExt = CString(Extension(format)).Mid(1);
    req.fileName = m_strFile;
    req.owner = this;
    const FileDialogAnswer answer = PromptService::current().fileDialog(req);
    if (answer.result == IDOK && !answer.paths.empty()) {
        m_strFile = answer.paths.front();
        // The field changes only on an accepted answer with a path; otherwise it keeps its text.
        UpdateData(false);
    }
}

void ChartExportDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Surrounding spaces are dropped before the empty check, so a field of blanks counts as no
    // file.
    m_strFile.Trim();
    if (m_strFile.IsEmpty()) {
        MessageBox(kNoFileMessage, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_nWidth < 16 || m_nWidth > 10000 || m_nHeight < 16 || m_nHeight > 10000) {
        MessageBox(kSizeMessage, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int format = m_nFormat >= Png && m_nFormat <= Svg ? m_nFormat : Png;
    const CString path = WithExtension(m_strFile, format);
    CString message;
    // A failed write keeps the dialog open with ChartPicture's reason; only success records the
    // written path and closes.
    if (!ChartPicture::Save(m_chart, path, m_nWidth, m_nHeight, &message)) {
        MessageBox(message.c_str(), nullptr, MB_OK | MB_ICONERROR);
        return;
    }
    m_strWritten = path;
    EndDialog(IDOK);
}

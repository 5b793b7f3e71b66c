/*
 * Edits the plot window's drawing options and chooses, saves and deletes the chart file of its
 * plot type. Plain settings pass through the public members by data exchange. The chart-file combo
 * is filled from the .tee files in m_strChartFolder by FillChartFiles, which runs at start and
 * after each save, save-as or delete, and writes the current choice back to
 * m_strSelectedChartFile. Saving and deleting go through the two callbacks; Cancel restores only
 * the file chosen at opening.
 */
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/ui/CInputBoxDlg.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CAdvancedLayoutSettingsDlg;
// The curve-type and ask-to-save controls exist but are hidden; the ask-to-save box still takes
// part in data exchange, so m_bAskUserSavePlot comes back as it went in.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Advanced Layout Settings", {
    rc::GROUPBOX("Chart-file (layout)", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Plot type:"), rc::COMBOBOX(D::IDC_PLOT_TYPE, CBS_DROPDOWNLIST, {}, 20)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Chart-file:"), rc::COMBOBOX(D::IDC_FILES, CBS_DROPDOWNLIST, {}, 20)),
        }),
        rc::ROW({rc::PUSHBUTTON(D::IDC_SAVE, "&Save"), rc::PUSHBUTTON(D::IDC_SAVE_AS, "Save &As..."),
                 rc::PUSHBUTTON(D::IDC_DELETE, "&Delete"), rc::STRETCH()}),
        rc::HIDDEN(rc::COMBOBOX(D::IDC_CURVE_TYPE, CBS_DROPDOWNLIST,
                                {"Line ", "Bar, zero as origin", "Bar", "Area", "Point", "Very Thin Bar", "Fast Line"})),
        rc::HIDDEN(rc::AUTOCHECKBOX(D::IDC_ASK_SAVE, "Ask to save")),
        rc::AUTOCHECKBOX(D::IDC_SAVE_WITH_SETUP, "Sa&ve current Chart-file when saving post-processing setup"),
    }),
    rc::GROUPBOX("Various", {
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_THIN_OUT, "Pl&ot only each"), rc::EDITTEXT(D::IDC_SEPARATION, ES_AUTOHSCROLL, 5),
                 rc::LTEXT(IDC_STATIC, "point, if more than"), rc::EDITTEXT(D::IDC_SPEED_LIMIT, ES_AUTOHSCROLL, 8),
                 rc::LTEXT(IDC_STATIC, "points")}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_LIMIT_RANGE, "Plot points only in the &range:"),
                 rc::EDITTEXT(D::IDC_RANGE_START, ES_AUTOHSCROLL, 8), rc::LTEXT(IDC_STATIC, "-"),
                 rc::EDITTEXT(D::IDC_RANGE_END, ES_AUTOHSCROLL, 8)}),
        rc::AUTOCHECKBOX(D::IDC_NAME_TITLE, "&Display only name of post-proc. setup as window title"),
        rc::AUTOCHECKBOX(D::IDC_CURSOR_MAX, "&Set cursor to max value on new measurement"),
        rc::AUTOCHECKBOX(D::IDC_LINK_MARKERS, "&Link marker positions in all windows"),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CAdvancedLayoutSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_FILES, OnChartFileChanged)
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_BN_CLICKED(IDC_SAVE_AS, OnSaveAs)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CAdvancedLayoutSettingsDlg::CAdvancedLayoutSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

std::vector<CString> CAdvancedLayoutSettingsDlg::ListChartFiles(const CString& folder)
{
    std::vector<CString> names;
    std::error_code ec;
    // An error opening the folder or stepping to the next entry ends the loop with the names found
    // so far; these overloads report through ec instead of throwing, so a missing folder gives an
    // empty list.
    for (std::filesystem::directory_iterator it(folder.str(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (it->is_regular_file(ec) && p.extension() == ".tee")
            names.emplace_back(p.stem().string().c_str());
    }
    // Case is ignored, so the order depends neither on the directory's own order nor on capitals.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

CString CAdvancedLayoutSettingsDlg::FileTitle(const CString& path)
{
    std::string s = path.str();
    // Both slash kinds separate: "C:\charts/Bode.tee" becomes "Bode".
    const size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    const size_t dot = s.rfind('.');
    // Only the last dot is cut, and never a leading one: "a.b.tee" gives "a.b", and ".tee" stays
    // ".tee".
    if (dot != std::string::npos && dot > 0)
        s = s.substr(0, dot);
    return CString(s.c_str());
}

void CAdvancedLayoutSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILES, m_comboFiles);
    DDX_Check(pDX, IDC_ASK_SAVE, m_bAskUserSavePlot);
    DDX_Check(pDX, IDC_SAVE_WITH_SETUP, m_bSaveTeeOnSavePlotSetup);
    DDX_CBIndex(pDX, IDC_PLOT_TYPE, m_nPlotType);
    DDX_Check(pDX, IDC_THIN_OUT, m_bThinOut);
    DDX_Text(pDX, IDC_SEPARATION, m_nSeparation);
    DDV_MinMaxInt(pDX, m_nSeparation, 1, 1000);
    DDX_Text(pDX, IDC_SPEED_LIMIT, m_nSpeedLimit);
    DDV_MinMaxInt(pDX, m_nSpeedLimit, 0, 10000000);
    DDX_Check(pDX, IDC_LIMIT_RANGE, m_bLimitRange);
    DDX_Text(pDX, IDC_RANGE_END, m_nLimitEnd);
    DDV_MinMaxInt(pDX, m_nLimitEnd, 0, 10000000);
    DDX_Text(pDX, IDC_RANGE_START, m_nLimitStart);
    DDV_MinMaxInt(pDX, m_nLimitStart, 0, 10000000);
    DDX_Check(pDX, IDC_NAME_TITLE, m_bNameOnlyTitle);
    DDX_Check(pDX, IDC_CURSOR_MAX, m_bCursorToMax);
    DDX_Check(pDX, IDC_LINK_MARKERS, m_bLinkMarkers);
}

bool CAdvancedLayoutSettingsDlg::OnInitDialog()
{
    // The names go in before CDialog::OnInitDialog, whose data exchange selects m_nPlotType by
    // index and would otherwise find an empty combo.
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE));
    for (const CString& name : m_plotTypeNames)
        types->AddString(name);
    // Taken before FillChartFiles rewrites m_strSelectedChartFile with the combo's bare name, so
    // Cancel restores exactly what came in.
    m_strSelectedAtStart = m_strSelectedChartFile;
    CDialog::OnInitDialog();
    // The type is shown, not chosen: the window's own type stays fixed.
    GetDlgItem(IDC_PLOT_TYPE)->EnableWindow(false);
    FillChartFiles();
    // m_bChartSaved reports only saves made during this opening.
    m_bChartSaved = false;
    return true;
}

void CAdvancedLayoutSettingsDlg::FillChartFiles()
{
    m_comboFiles.ResetContent();
    // Matched by file title: a stored "C:/charts/Bode.tee" selects the entry "Bode", and an
    // unmatched name falls back to the first file.
    const CString selected = FileTitle(m_strSelectedChartFile);
    if (m_bChartFiles) {
        for (const CString& name : ListChartFiles(m_strChartFolder))
            m_comboFiles.AddString(name);
        if (m_comboFiles.GetCount() > 0) {
            const int at = m_comboFiles.FindStringExact(-1, selected);
            m_comboFiles.SetCurSel(at >= 0 ? at : 0);
        }
    }
    m_comboFiles.EnableWindow(m_bChartFiles);
    // Save and Save As need the save callback, and Delete needs the delete callback; without chart
    // files all three stay disabled.
    GetDlgItem(IDC_SAVE)->EnableWindow(m_bChartFiles && static_cast<bool>(m_saveChartFile));
    GetDlgItem(IDC_SAVE_AS)->EnableWindow(m_bChartFiles && static_cast<bool>(m_saveChartFile));
    GetDlgItem(IDC_DELETE)->EnableWindow(m_bChartFiles && static_cast<bool>(m_deleteChartFile));
    // Writes the choice back as a bare name; with no files listed, m_strSelectedChartFile keeps
    // its previous value.
    OnChartFileChanged();
}

void CAdvancedLayoutSettingsDlg::OnChartFileChanged()
{
    const int sel = m_comboFiles.GetCurSel();
    if (sel >= 0)
        m_strSelectedChartFile = m_comboFiles.GetLBText(sel);
}

void CAdvancedLayoutSettingsDlg::OnSave()
{
    // Saves under the title of the current choice; the list is refilled even after a failed save.
    if (m_saveChartFile && m_saveChartFile(FileTitle(m_strSelectedChartFile)))
        m_bChartSaved = true;
    FillChartFiles();
}

void CAdvancedLayoutSettingsDlg::OnSaveAs()
{
    CInputBoxDlg box(this);
    box.m_strCaption = "Save As";
    box.m_strPrompt = "Name:";
    box.m_strValue = FileTitle(m_strSelectedChartFile);
    // A cancelled or empty name saves nothing; on success the new name becomes the choice, and the
    // refill selects it if the folder lists it.
    if (box.DoModal() != IDOK || box.m_strValue.IsEmpty())
        return;
    if (m_saveChartFile && m_saveChartFile(box.m_strValue)) {
        m_strSelectedChartFile = box.m_strValue;
        m_bChartSaved = true;
    }
    FillChartFiles();
}

void CAdvancedLayoutSettingsDlg::OnDelete()
{
    const int sel = m_comboFiles.GetCurSel();
    if (sel < 0 || AfxMessageBox("Do you want to delete the selected setup?", MB_YESNO) != IDYES)
        return;
    // A missing callback and a false result both give the failure message; the list is refilled
    // either way.
    if (!m_deleteChartFile || !m_deleteChartFile(m_comboFiles.GetLBText(sel)))
        AfxMessageBox("Could not delete this setup.");
    FillChartFiles();
}

void CAdvancedLayoutSettingsDlg::OnCancel()
{
    // Cancel undoes only the choice of chart file; files saved meanwhile stay saved.
    m_strSelectedChartFile = m_strSelectedAtStart;
    CDialog::OnCancel();
}

void CAdvancedLayoutSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }

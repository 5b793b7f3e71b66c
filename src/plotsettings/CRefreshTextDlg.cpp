/*
 * Runs the plot text refresh dialog. The template groups check boxes by where their text goes
 * (title, axis titles, footer and legend) and adds one edit box for the first curve name.
 * DoDataExchange maps each box to one int member and the edit to m_strInitialName. The controls do
 * not depend on each other, so Help is the only handler.
 */
#include "plotsettings/CRefreshTextDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CRefreshTextDlg;
// The two title groups are stacked in a column beside the footer group. The legend group spans the
// full width below them.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Refreshing of Text in Plot", {
    rc::ROW({
        rc::COLUMN({
            rc::GROUPBOX("Add to Title", {rc::AUTOCHECKBOX(D::IDC_MEASUREMENT_TITLE, "&Measurement Title"),
                                          rc::AUTOCHECKBOX(D::IDC_PLOT_TYPE_TITLE, "&Plot type Title")}),
            rc::GROUPBOX("Add to Axis Titles", {rc::AUTOCHECKBOX(D::IDC_UNITS, "&Units")}),
        }),
        rc::GROUPBOX("Add to Footer", {rc::AUTOCHECKBOX(D::IDC_MEASUREMENT_DATE, "M&easurement Date"),
                                       rc::AUTOCHECKBOX(D::IDC_PLOT_DATE, "&Date when last curve was plotted"),
                                       rc::AUTOCHECKBOX(D::IDC_MEASUREMENT_NAME, "Measurement &Name"),
                                       rc::AUTOCHECKBOX(D::IDC_COMMENT, "Measurement &Comment")}),
    }),
    rc::GROUPBOX("Legend", {
        rc::AUTOCHECKBOX(D::IDC_FILE_EXTENSION, "&Include file extension in curve name"),
        rc::AUTOCHECKBOX(D::IDC_FOLDER, "&Include folder in curve names"),
        rc::AUTOCHECKBOX(D::IDC_INFO, "&Include info in curve name (e.g. ch. number and ref. meas)"),
        rc::AUTOCHECKBOX(D::IDC_LEGEND_INSIDE, "&Display legend inside axis"),
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Initial curve name:"), rc::EDITTEXT(D::IDC_INITIAL_NAME, ES_AUTOHSCROLL, 40))}),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// OK and Cancel are not overridden, so they go to CDialog's handlers.
BEGIN_MESSAGE_MAP(CRefreshTextDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

void CRefreshTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_UNITS, m_bUnits);
    DDX_Check(pDX, IDC_MEASUREMENT_DATE, m_bMeasurementDate);
    DDX_Check(pDX, IDC_PLOT_DATE, m_bPlotDate);
    DDX_Check(pDX, IDC_MEASUREMENT_NAME, m_bMeasurementName);
    DDX_Check(pDX, IDC_MEASUREMENT_TITLE, m_bMeasurementTitle);
    DDX_Check(pDX, IDC_PLOT_TYPE_TITLE, m_bPlotTypeTitle);
    DDX_Check(pDX, IDC_COMMENT, m_bComment);
    DDX_Check(pDX, IDC_FILE_EXTENSION, m_bFileExtension);
    DDX_Check(pDX, IDC_FOLDER, m_bFolder);
    DDX_Check(pDX, IDC_LEGEND_INSIDE, m_bLegendInside);
    // The DDV check right after this exchange limits the initial name to kMaxNameLength, which is
    // 50 characters.
    DDX_Text(pDX, IDC_INITIAL_NAME, m_strInitialName);
    DDV_MaxChars(pDX, m_strInitialName, kMaxNameLength);
    DDX_Check(pDX, IDC_INFO, m_bInfo);
}

void CRefreshTextDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }

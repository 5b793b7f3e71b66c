/*
 * Sets how the active plot is copied or exported: at the displayed size or at a given width and
 * height, on a white background, and whether this window opens first. A stored size outside the
 * allowed range is reset before the fields are filled, and the size fields are enabled only while
 * a given size is chosen.
 */
#include "plotsettings/CCopyActivePlotOptionsDlg.h"

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CCopyActivePlotOptionsDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Copy Active Plot Options", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "When copying plot:"),
                  rc::COMBOBOX(D::IDC_SIZE_MODE, CBS_DROPDOWNLIST, {"Use displayed size", "Use size given below"})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Width:"), rc::EDITTEXT(D::IDC_WIDTH)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Height:"), rc::EDITTEXT(D::IDC_HEIGHT)),
    }),
    rc::AUTOCHECKBOX(D::IDC_WHITE_BACKGROUND, "Set the chart's background to white before exporting.  This applies to "
                                              "exporting plots to file, copying plots to the clipboard and creating reports."),
    rc::AUTOCHECKBOX(D::IDC_SHOW_BEFORE_COPY, "Open this dialog when copying to clipboard or exporting to file"),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_COPY, "&Copy"), rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CCopyActivePlotOptionsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_SIZE_MODE, OnSizeModeChange)
END_MESSAGE_MAP()

int CCopyActivePlotOptionsDlg::DoModalWithFlag(int flag)
{
    // Stored before the modal loop, so it is set for as long as the window runs.
    m_nCallerFlag = flag;
    return DoModal();
}

void CCopyActivePlotOptionsDlg::CheckStoredSize()
{
    // Both sides are replaced when either is out of range; otherwise OK would fail validation, and
    // with the displayed size chosen the disabled fields could not be corrected.
    if (m_nWidth < kMinSize || m_nWidth > kMaxSize || m_nHeight < kMinSize || m_nHeight > kMaxSize) {
        m_nWidth = 200;
        m_nHeight = 300;
    }
}

void CCopyActivePlotOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SIZE_MODE, m_comboSizeMode);
    // A picture of no pixels cannot be made and one of millions would exhaust memory.
    DDX_Text(pDX, IDC_WIDTH, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, kMinSize, kMaxSize);
    DDX_Text(pDX, IDC_HEIGHT, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, kMinSize, kMaxSize);
    DDX_CBIndex(pDX, IDC_SIZE_MODE, m_nSizeMode);
    DDX_Check(pDX, IDC_SHOW_BEFORE_COPY, m_bShowBeforeCopy);
    DDX_Check(pDX, IDC_WHITE_BACKGROUND, m_bWhiteBackground);
}

bool CCopyActivePlotOptionsDlg::OnInitDialog()
{
    CheckStoredSize();
    CDialog::OnInitDialog();
    // Runs after the base class has set the combo from m_nSizeMode, so the fields start in step
    // with it.
    OnSizeModeChange();
    return true;
}

void CCopyActivePlotOptionsDlg::OnSizeModeChange()
{
    // Only index 0 disables the fields; index 1 and no selection (-1) enable them.
    const bool given = m_comboSizeMode.GetCurSel() != 0;
    for (int id : {IDC_WIDTH, IDC_HEIGHT})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(given);
}

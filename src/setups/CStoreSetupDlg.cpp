/*
 * Collects what storing a measurement setup needs: its name and description, and which parts a
 * later load includes. It also takes the name and description of the post-processing setup stored
 * with it, or shows the list of window titles when there are several windows. m_pWindow,
 * m_windowTitles and m_bLinkMeasurementsOption are read at opening, and OnInitDialog reads the
 * current names and descriptions. OnOK checks the names and asks about overwrites. It then writes
 * the choices back into CMeasBarSettings and the window, and fills m_postProcSetups with the
 * post-processing setup names to store.
 */
#include "setups/CStoreSetupDlg.h"

#include <QWidget>

#include "core/SetupLines.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"
#include "platform/ProfileStore.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CSetupDlg.h"
#include "setups/SetupWindow.h"
#include "setups/SetupsHost.h"
#include "setups/StoreSetupRules.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CStoreSetupDlg;
// The window list and the single name and description fields share a place: OnMoreLess shows one
// or the other by the number of window titles.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Store Setup", {
    rc::GROUPBOX("Setup name", {
        rc::EDITTEXT(D::IDC_NAME, ES_AUTOHSCROLL, 40),
        rc::LTEXT(D::IDC_HINT, "(Use '_' to store at a new level in the tree-structure)"),
    }),
    rc::GROUPBOX("Setup description", {rc::EDITTEXT(D::IDC_DESCRIPTION, ES_MULTILINE | ES_WANTRETURN, 40)}),
    rc::GROUPBOX("When loading this setup include:", {
        rc::AUTOCHECKBOX(D::IDC_MEASUREMENTS, "&Measurements in memory (saved in a setups subfolder)"),
        rc::AUTOCHECKBOX(D::IDC_HARDWARE, "&Sound card and calibration settings"),
        rc::AUTOCHECKBOX(D::IDC_INCLUDE_POSTPROC, "&Post-processing setup (see below)"),
    }, D::IDC_INCLUDE_GROUP),
    rc::AUTOCHECKBOX(D::IDC_STORE_POSTPROC, "S&tore post-processing setup(s):"),
    rc::GROUPBOX("Post-processing setup description", {
        rc::EDITTEXT(D::IDC_POSTPROC_NAME, ES_AUTOHSCROLL, 40),
        rc::EDITTEXT(D::IDC_POSTPROC_DESCRIPTION, ES_MULTILINE | ES_WANTRETURN, 40),
    }, D::IDC_POSTPROC_GROUP),
    rc::LISTBOX(D::IDC_WINDOWS, 0, 40),
    rc::HIDDEN(rc::PICTURE(D::IDC_PICTURE_MEAS, SS_ETCHEDFRAME)),
    rc::HIDDEN(rc::PICTURE(D::IDC_PICTURE_POSTPROC, SS_ETCHEDFRAME)),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Store"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help"),
                 rc::PUSHBUTTON(D::IDC_MORE, "More")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CStoreSetupDlg, CDialog)
    ON_BN_CLICKED(IDC_STORE_POSTPROC, OnStorePostProcClicked)
    ON_BN_CLICKED(IDC_MORE, OnMoreLess)
    ON_BN_CLICKED(IDC_HARDWARE, OnHardwareClicked)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CStoreSetupDlg::CStoreSetupDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CStoreSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MORE, m_more);
    // The names keep what was shown at opening until OK succeeds, so OnOK can compare.
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_POSTPROC_NAME, m_strPostProcName);
    }
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, 4000);
    DDX_Text(pDX, IDC_POSTPROC_DESCRIPTION, m_strPostProcDescription);
    DDV_MaxChars(pDX, m_strPostProcDescription, 4000);
    DDX_Check(pDX, IDC_STORE_POSTPROC, m_bStorePostProc);
    DDX_Check(pDX, IDC_INCLUDE_POSTPROC, m_bIncludePostProc);
    DDX_Check(pDX, IDC_HARDWARE, m_bHardware);
    DDX_Check(pDX, IDC_MEASUREMENTS, m_bMeasurements);
}

bool CStoreSetupDlg::OnInitDialog()
{
    // Without a window the post-processing name is not read here.
    const CString root = CSetupDlg::SetupsRoot();
    if (m_pWindow) {
        m_strPostProcName = m_pWindow->GetPostProcSetupName();
        const CString path = root + "SetupsPostProcessing/" + m_strPostProcName + ".tvq";
        if (StoreSetupRules::SetupFileExists(path))
            GetSetupKeyValue(path, "[SetupDescription]", m_strPostProcDescription);
    }
    m_strName = SetupsHost::Current().GetMeasSetupName();
    const CString measPath = root + "SetupsMeasurement/" + m_strName + ".tvm";
    if (!m_strName.IsEmpty() && StoreSetupRules::SetupFileExists(measPath))
        GetSetupKeyValue(measPath, "[SetupDescription]", m_strDescription);
    const CMeasBarSettings& frame = CMeasBarSettings::Instance();
    // Both post-processing checks start from the one frame setting, so storing post-processing
    // defaults to whether loads include it.
    m_bIncludePostProc = m_bStorePostProc = frame.loadPostProcWithMeas ? 1 : 0;
    m_bMeasurements = m_bLinkMeasurementsOption ? 1 : 0;
    m_bHardware = frame.loadHardware ? 1 : 0;
    // Stored inverted because OnMoreLess below flips it: a stored 0 gives true here and false,
    // collapsed, after the flip.
    m_bExpanded = ProfileStore::instance().GetProfileInt("Tavelo", "Show more setups options", 0) == 0;
    CDialog::OnInitDialog();
    // Descriptions are a few lines: the dialog must fit the screen with all its options shown.
    for (int id : {IDC_DESCRIPTION, IDC_POSTPROC_DESCRIPTION})
        if (CWnd* c = GetDlgItem(id); c && c->m_hWnd)
            c->m_hWnd->setMaximumHeight(72);
    // Visibility depends on the size of m_windowTitles, not on the list's contents, so this can
    // run before the list is filled.
    OnMoreLess();
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_WINDOWS)))
        for (const CString& title : m_windowTitles)
            list->AddString(title.c_str());
    OnStorePostProcClicked();
    return true;
}

void CStoreSetupDlg::OnStorePostProcClicked()
{
    const bool on = IsDlgButtonChecked(IDC_STORE_POSTPROC) != 0;
    for (int id : {IDC_POSTPROC_NAME, IDC_POSTPROC_DESCRIPTION, IDC_PICTURE_POSTPROC, IDC_WINDOWS})
        if (CWnd* c = GetDlgItem(id))
            c->EnableWindow(on);
}

void CStoreSetupDlg::OnMoreLess()
{
    m_bExpanded = !m_bExpanded;
    m_more.SetExpanded(m_bExpanded);
    const int show = m_bExpanded ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_INCLUDE_GROUP, IDC_MEASUREMENTS, IDC_HARDWARE, IDC_INCLUDE_POSTPROC, IDC_STORE_POSTPROC})
        if (CWnd* c = GetDlgItem(id))
            c->ShowWindow(show);
    // With 3 titles only the list is shown; with 1 or 0 titles the single name and description
    // fields are shown.
    const bool several = m_windowTitles.size() > 1;
    for (int id : {IDC_POSTPROC_GROUP, IDC_POSTPROC_NAME, IDC_POSTPROC_DESCRIPTION})
        if (CWnd* c = GetDlgItem(id))
            c->ShowWindow(m_bExpanded && !several ? SW_SHOW : SW_HIDE);
    if (CWnd* list = GetDlgItem(IDC_WINDOWS))
        list->ShowWindow(m_bExpanded && several ? SW_SHOW : SW_HIDE);
}

void CStoreSetupDlg::OnHelp() { ShowHelpTopic(571, this); }

void CStoreSetupDlg::OnOK()
{
    // Written first, so the More/Less state is kept even when the store is refused.
    ProfileStore::instance().WriteProfileInt("Tavelo", "Show more setups options", m_bExpanded ? 1 : 0);
    CString name, postProcName;
    GetDlgItemText(IDC_NAME, name);
    name = name.Left(250);
    if (const CString refusal = StoreSetupRules::CheckMeasurementName(name); !refusal.IsEmpty()) {
        AfxMessageBox(refusal);
        return;
    }
    GetDlgItemText(IDC_POSTPROC_NAME, postProcName);
    postProcName = postProcName.Left(250);
    const bool storePostProc = IsDlgButtonChecked(IDC_STORE_POSTPROC) != 0;
    const CString root = CSetupDlg::SetupsRoot();
    CString askedFor;   // the name the measurement question just asked about
    // The post-processing name the user has already agreed to; the general overwrite question
    // below only asks about a name other than this.
    CString shownPostProc = m_strPostProcName;
    // The questions about linked post-processing setups only come when the measurement name
    // changed, ignoring case.
    if (name.CompareNoCase(m_strName) != 0) {
        if (StoreSetupRules::SetupFileExists(root + "SetupsMeasurement/" + name + ".tvm")) {
            if (AfxMessageBox(StoreSetupRules::OverwriteQuestion("measurement", name), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                return;
            askedFor = name;
        }
        // Only when post-processing is stored and its name was left as opened, so the new
        // measurement setup would point at the old post-processing setup.
        if (storePostProc && postProcName.CompareNoCase(m_strPostProcName) == 0) {
            // Zero or several windows: no single name can be renamed here, so there is only a
            // warning that the setups stay shared.
            if (m_windowTitles.size() != 1) {
                if (AfxMessageBox("Warning. You have changed the setup name, note that this new setup may be linked to "
                                  "the same post-processing setups as the old setup. If you wish that these are "
                                  "separate, you have to give all the windows new names by using Setups->Store "
                                  "Post-processing As... on all the windows.",
                                  MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                    return;
            } else {
                // Example: the dialog opens with both names "A" and one window, and the user types
                // "B" where B.tvm exists. The first question sets askedFor to "B", and Yes here
                // renames the post-processing setup to "B". The check below then skips its
                // question because askedFor already named it, and shownPostProc becomes "B", so
                // the check after this block asks nothing either.
                const int answer = AfxMessageBox(
                    "You are saving using a new measurement setup name, would you also want to save the "
                    "post-processing setup using this new name?\n\n'Yes' is recommended, if you answer 'No', the old "
                    "and the new measurement setups will share the same post-processing setup.",
                    MB_YESNOCANCEL);
                if (answer == IDCANCEL)
                    return;
                if (answer == IDYES) {
                    postProcName = name.Left(1000);
                    SetDlgItemText(IDC_POSTPROC_NAME, postProcName);
                    // Another setup's post-processing file of that name would be replaced without
                    // a word: ask, unless the question about the measurement setup just named it.
                    if (askedFor.CompareNoCase(postProcName) != 0 &&
                        StoreSetupRules::SetupFileExists(root + "SetupsPostProcessing/" + postProcName + ".tvq") &&
                        AfxMessageBox(StoreSetupRules::OverwriteQuestion("post-processing", postProcName),
                                      MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                        return;
                    shownPostProc = postProcName;
                }
            }
        }
    }
    // Refused whether or not post-processing is stored; the message comes by its resource number.
    if (postProcName.IsEmpty()) {
        AfxMessageBox(62494u);
        return;
    }
    if (postProcName.CompareNoCase(shownPostProc) != 0 &&
        StoreSetupRules::SetupFileExists(root + "SetupsPostProcessing/" + postProcName + ".tvq") &&
        AfxMessageBox(StoreSetupRules::OverwriteQuestion("post-processing", postProcName), MB_OKCANCEL | MB_ICONEXCLAMATION) !=
            IDOK)
        return;
    // Duplicate window titles only block the store when post-processing setups are stored, since
    // each title becomes a setup name.
    const int duplicate = StoreSetupRules::FirstDuplicateTitle(m_windowTitles);
    if (storePostProc && duplicate >= 0) {
        AfxMessageBox(StoreSetupRules::DuplicateTitleMessage(m_windowTitles[static_cast<size_t>(duplicate)]));
        return;
    }
    if (storePostProc)
        if (const CString refusal = StoreSetupRules::CheckPostProcNameBesideMeasurement(postProcName); !refusal.IsEmpty()) {
            AfxMessageBox(refusal);
            return;
        }
    // Fails when a description is over 4000 characters; nothing has been written yet.
    if (!UpdateData(true))
        return;
    m_strName = name;
    m_strPostProcName = postProcName;
    // From here on all checks have passed, and the choices are written back.
    EndDialog(IDOK);
    if (m_pWindow)
        m_pWindow->SetSetupDescription(m_strPostProcDescription);
    CMeasBarSettings& frame = CMeasBarSettings::Instance();
    CString encoded = m_strDescription;
    // Line breaks become the marker "{:+:}", so "a\r\nb" is stored as "a{:+:}b".
    encoded.Replace("\r\n", "{:+:}");
    frame.description = encoded;
    frame.loadPostProcWithMeas = m_bIncludePostProc != 0;
    frame.loadHardware = m_bHardware != 0;
    m_bLinkMeasurementsOption = m_bMeasurements != 0;
    m_postProcSetups.clear();
    // Result for the caller: with several windows their titles are the setup names; otherwise it
    // is the one name, which the window also takes when there is one.
    if (m_windowTitles.size() > 1) {
        m_postProcSetups = m_windowTitles;
    } else {
        m_postProcSetups.push_back(m_strPostProcName);
        if (m_pWindow)
            m_pWindow->SetPostProcSetupName(m_strPostProcName);
    }
}

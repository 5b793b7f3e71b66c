/*
 * Holds the settings for exporting wizards to HTML: the templates folder, the destination folder,
 * the default picture, the help home, and whether only the current wizard is exported. The
 * constructor pre-fills the two folders from the static defaults. DoDataExchange moves all five
 * values between the controls and the public members.
 */
#include "setups/CConvertWizardsDlg.h"

#include <QStandardPaths>

#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/AppFolders.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CConvertWizardsDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Convert wizards to HTML", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "HTML templates dir"), rc::EDITTEXT(D::IDC_TEMPLATES, ES_AUTOHSCROLL, 50)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Destination dir"), rc::EDITTEXT(D::IDC_DESTINATION, ES_AUTOHSCROLL, 50)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Default picture"), rc::EDITTEXT(D::IDC_PICTURE, ES_AUTOHSCROLL, 50)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "HTML help home"), rc::EDITTEXT(D::IDC_HELP_HOME, ES_AUTOHSCROLL, 50)),
    }),
    rc::AUTOCHECKBOX(D::IDC_CURRENT_ONLY, "&Export current wizard only"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CConvertWizardsDlg::CConvertWizardsDlg(CWnd* parent)
    : CDialog(IDD, parent), m_strTemplates(DefaultTemplatesFolder()), m_strDestination(DefaultDestination())
{
}

// This is the installed resource folder with "/wizard-templates/" appended, trailing slash
// included.
CString CConvertWizardsDlg::DefaultTemplatesFolder() { return CString(AppFolders::resourceDir() + "/wizard-templates/"); }

CString CConvertWizardsDlg::DefaultDestination()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Where the system reports no documents folder, the home folder takes its place, giving
    // "<home>/Tavelo Files/Wizard HTML/".
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return CString((documents + "/Tavelo Files/Wizard HTML/").toStdString());
}

void CConvertWizardsDlg::DoDataExchange(CDataExchange* pDX)
{
    // The default picture and help home start empty; only the two folders are pre-filled.
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEMPLATES, m_strTemplates);
    DDX_Text(pDX, IDC_DESTINATION, m_strDestination);
    DDX_Text(pDX, IDC_PICTURE, m_strDefaultPicture);
    DDX_Text(pDX, IDC_HELP_HOME, m_strHelpHome);
    DDX_Check(pDX, IDC_CURRENT_ONLY, m_bCurrentOnly);
}

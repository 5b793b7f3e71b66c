/*
 * Lets the user pick a measurement setup from a tree, list the steps of that setup's wizard, and
 * copy selected steps out. Selecting a tree item loads the setup's wizard into m_wizard and lists
 * its step titles in GetSteps order, so OnImport can map list indexes straight to steps. Import
 * clones the selected steps into m_imported and closes with IDOK. The caller takes the clones with
 * TakeImported, and any clones not taken are deleted along with the dialog.
 */
#include "setups/CImportWizardStepsDlg.h"

#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"
#include "setups/CMeasWizard.h"
#include "setups/CSetupDlg.h"
#include "setups/CWizardStepDlg.h"
#include "setups/FillSetupCombo.h"
#include "setups/FillSetupTree.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CImportWizardStepsDlg;
// The setups combo is hidden and serves only to collect setup names for the tree. LBS_EXTENDEDSEL
// allows several steps to be selected at once.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Import Wizard Steps", {
    rc::ROW({
        rc::GROUPBOX("Setups", {rc::CONTROL(D::IDC_TREE, CTreeCtrl::kWindowClass, 0, 30)}),
        rc::GROUPBOX("Steps", {rc::LISTBOX(D::IDC_STEPS, LBS_EXTENDEDSEL, 30)}),
    }),
    rc::HIDDEN(rc::COMBOBOX(D::IDC_SETUPS, CBS_DROPDOWNLIST)),
    rc::BUTTONS({rc::DEFPUSHBUTTON(D::IDC_IMPORT, "&Import"), rc::PUSHBUTTON(IDCANCEL, "Cancel"),
                 rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CImportWizardStepsDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSetupSelected)
    ON_BN_CLICKED(IDC_IMPORT, OnImport)
END_MESSAGE_MAP()

CImportWizardStepsDlg::CImportWizardStepsDlg(CWnd* parent) : CDialog(IDD, parent) {}

CImportWizardStepsDlg::~CImportWizardStepsDlg()
{
    // The destructor deletes only clones that were never handed out, because TakeImported empties
    // the vector.
    for (CWizardStepDlg* s : m_imported)
        delete s;
}

std::vector<CWizardStepDlg*> CImportWizardStepsDlg::TakeImported()
{
    std::vector<CWizardStepDlg*> out;
    // The swap leaves m_imported empty, so ownership passes to the caller and the destructor has
    // nothing left to delete.
    out.swap(m_imported);
    return out;
}

void CImportWizardStepsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_tree);
}

bool CImportWizardStepsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString root = CSetupDlg::SetupsRoot();
    // FillSetupCombo lists the "tvm" setups under SetupsMeasurement in the hidden combo. Empty
    // entries are skipped when the names are collected for the tree.
    FillSetupCombo(*this, IDC_SETUPS, 0, root + "SetupsMeasurement/", "tvm", CString());
    std::vector<CString> names;
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_SETUPS)))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const CString n = list->GetLBText(i); !n.IsEmpty())
                names.push_back(n);
    FillSetupTree(m_tree, names, root, "SetupsMeasurement/");
    return true;
}

void CImportWizardStepsDlg::OnSetupSelected(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    auto* steps = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!steps)
        return;
    steps->ResetContent();
    // The previous wizard is dropped before the lookup, so a selection that names no setup leaves
    // nothing to import.
    m_wizard.reset();
    const CString name = GetTreeItemSetupName(m_tree, m_tree.GetSelectedItem());
    if (name.IsEmpty())
        return;
    m_wizard = std::make_unique<CMeasWizard>();
    // The list shows the step titles in the user's language, in the same order as GetSteps.
    m_wizard->ReadLanguageFiles(name, false);
    const CString language = GetUserLanguage();
    for (const CWizardStepDlg* s : m_wizard->GetSteps())
        steps->AddString(s->GetTitle(language).c_str());
}

void CImportWizardStepsDlg::OnImport()
{
    auto* steps = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!m_wizard || !steps || steps->GetSelCount() <= 0)
        return;
    // Indexes outside the loaded steps are skipped. Each selected step is cloned, so the dialog's
    // own wizard can be freed independently of the copies.
    for (int i : steps->GetSelItems())
        if (i >= 0 && i < static_cast<int>(m_wizard->GetSteps().size()))
            m_imported.push_back(m_wizard->GetSteps()[static_cast<size_t>(i)]->Clone());
    EndDialog(IDOK);
}

/*
 * Gives a dialog-template page the life cycle its sheet drives: CreatePage builds the window into
 * a tab container, activation reloads the controls, leaving saves them, and Apply clears the
 * modified flag.
 */
#include "framework/CPropertyPage.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/CDialogTemplate.h"
#include "framework/CPropertySheet.h"

CPropertyPage::CPropertyPage(int templateId, const char* caption) : CDialog(templateId)
{
    if (caption)
        m_caption = caption;
}

CPropertyPage::~CPropertyPage() = default;

CString CPropertyPage::GetCaption() const
{
    if (!m_caption.IsEmpty())
        return m_caption;
    // Without an explicit caption the template's caption is used, or an empty string when the
    // template is not found.
    const CDialogTemplate* t = CDialogTemplate::Find(m_nIDTemplate);
    return t ? t->caption : CString();
}

bool CPropertyPage::CreatePage(QWidget* container)
{
    m_bFirstSetActive = true;
    if (!CreateFromTemplate(container, false, true))
        return false;
    // A container without a layout gets a margin-free vertical one, so the page fills its tab.
    if (!container->layout()) {
        auto* l = new QVBoxLayout(container);
        l->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(m_hWnd);
    m_hWnd->show();
    return true;
}

bool CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool CPropertyPage::OnKillActive() { return UpdateData(true); }

bool CPropertyPage::OnApply()
{
    m_bModified = false;
    return true;
}

void CPropertyPage::SetModified(bool changed) { m_bModified = changed; }

void CPropertyPage::CancelToClose()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(false);
}

/*
 * Builds a dialog window from a template found by its id and wraps each built widget in the
 * control class of its kind. Each control gets a notifier hook before WM_INITDIALOG reaches
 * OnInitDialog, which loads the controls through UpdateData(false). DoModal runs the modal loop,
 * or cancels at once in unattended mode; Create shows a modeless dialog or a child. The message
 * map sends IDOK and IDCANCEL to OnOK and OnCancel. EndDialog records the result and ends the loop
 * or hides the window; DestroyWindow drops the wrappers.
 */
#include "framework/CDialog.h"
#include "framework/UnattendedMode.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "framework/AfxText.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CEdit.h"
#include "framework/CListBox.h"
#include "framework/CProgressCtrl.h"
#include "framework/CSliderCtrl.h"
#include "framework/CSpinButtonCtrl.h"
#include "framework/CStatic.h"
#include "framework/ControlNotifier.h"
#include "framework/DialogOwner.h"
#include "framework/DialogScript.h"
#include "framework/DialogWindow.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// The button kinds share CButton; any kind not listed gets a plain CWnd.
std::unique_ptr<CWnd> wrapperFor(DlgKind kind)
{
    switch (kind) {
    case DlgKind::PushButton:
    case DlgKind::CheckBox:
    case DlgKind::RadioButton:
    case DlgKind::GroupBox:
    case DlgKind::OwnerDrawButton:
        return std::make_unique<CButton>();
    case DlgKind::Edit:
        return std::make_unique<CEdit>();
    case DlgKind::ComboBox:
        return std::make_unique<CComboBox>();
    case DlgKind::ListBox:
        return std::make_unique<CListBox>();
    case DlgKind::Slider:
        return std::make_unique<CSliderCtrl>();
    case DlgKind::Progress:
        return std::make_unique<CProgressCtrl>();
    case DlgKind::Spin:
        return std::make_unique<CSpinButtonCtrl>();
    case DlgKind::Static:
    case DlgKind::Picture:
        return std::make_unique<CStatic>();
    default:
        return std::make_unique<CWnd>();
    }
}

}  // namespace

CDialog::CDialog(int templateId, CWnd* parentWnd) : m_nIDTemplate(templateId), m_pParentWnd(parentWnd) {}

CDialog::~CDialog()
{
    // Cleans up a window or wrappers that were never destroyed explicitly.
    if (m_hWnd || !m_controls.empty())
        CDialog::DestroyWindow();
}

bool CDialog::CreateFromTemplate(QWidget* parentWidget, bool modal, bool child)
{
    const CDialogTemplate* t = CDialogTemplate::Find(m_nIDTemplate);
    // An unknown template id or a window that already exists means no new window is made.
    if (!t || m_hWnd)
        return false;
    QWidget* w = nullptr;
    if (child) {
        w = new QWidget(parentWidget);
    } else {
        auto* d = new DialogWindow(this, parentWidget);
        d->setModal(modal);
        d->setWindowTitle(AfxTextToQt(t->caption));
        // Dialogs keep the size of what they show: hiding controls shrinks them.
        w = d;
    }
    // The object name is the template id in decimal.
    w->setObjectName(QString::number(m_nIDTemplate));
    w->setProperty("tavelo_style", t->style);
    w->setProperty("tavelo_dialog", true);   // its controls are its own, not its parent's
    Attach(w);
    SetParentWnd(m_pParentWnd);

    const std::vector<CDialogTemplate::Built> built = t->Build(w);
    // Only top-level dialogs get a fixed-size layout; children keep their parent's sizing.
    if (!child && w->layout())
        w->layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_notifier = new ControlNotifier(w);
    for (const CDialogTemplate::Built& b : built) {
        std::unique_ptr<CWnd> wrapper = wrapperFor(b.kind);
        // The wrappers belong to m_controls; each one is parented to the dialog, so messages from
        // its widget reach this dialog.
        wrapper->SubclassWindow(b.widget);
        wrapper->SetParentWnd(this);
        m_notifier->hook(b.widget);
        m_controls.push_back(std::move(wrapper));
    }
    // The state is reset before WM_INITDIALOG so a reused object starts fresh; OnInitDialog may
    // already call EndDialog, and m_bEnded records that.
    m_bEnded = false;
    m_nModalResult = -1;
    m_bModal = modal;
    SendMessage(WM_INITDIALOG);
    return true;
}

int CDialog::DoModal()
{
    // Without a parent window, the dialog is owned by DialogOwner::ForUnowned.
    QWidget* parent = m_pParentWnd ? m_pParentWnd->m_hWnd : DialogOwner::ForUnowned();
    if (!CreateFromTemplate(parent, true, false))
        return -1;
    // A dialog ended during initialisation never enters exec; the check is repeated after
    // DialogScript::Attach.
    if (!m_bEnded) {
        DialogScript::Attach(*this);
        if (m_hWnd && !m_bEnded) {
            if (UnattendedMode::IsOn()) {
                // Nobody can answer: the dialog is cancelled as Esc would.
                UnattendedMode::Report(CString(m_hWnd->windowTitle().toStdString()), "dialog cancelled: nobody can answer it");
                EndDialog(IDCANCEL);
            } else {
                static_cast<QDialog*>(m_hWnd)->exec();
            }
        }
    }
    // The result is read before the window is destroyed: -1 when no end was recorded, otherwise
    // the value given to EndDialog, such as IDOK.
    const int result = m_nModalResult;
    DestroyWindow();
    return result;
}

bool CDialog::Create(int templateId, CWnd* parentWnd)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parentWnd;
    const CDialogTemplate* t = CDialogTemplate::Find(templateId);
    if (!t)
        return false;
    // WS_CHILD in the template makes a plain child widget; WS_VISIBLE decides whether it is shown
    // at once.
    const bool child = (t->style & WS_CHILD) != 0;
    QWidget* parent = parentWnd ? parentWnd->m_hWnd : nullptr;
    if (!CreateFromTemplate(parent, false, child))
        return false;
    if (m_hWnd && (t->style & WS_VISIBLE))
        m_hWnd->show();
    return true;
}

LRESULT CDialog::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // OnInitDialog's answer becomes 1 or 0.
        return OnInitDialog() ? 1 : 0;
    case WM_CLOSE:
        // A dialog's close box is its Cancel command.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A failed validation leaves the dialog open, with the focus already moved by Fail.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_bEnded = true;
    // A modal dialog leaves exec with done(result); a modeless dialog only hides, and its window
    // stays alive until DestroyWindow.
    if (auto* d = qobject_cast<QDialog*>(m_hWnd)) {
        if (m_bModal)
            d->done(result);
        else
            d->hide();
    } else if (m_hWnd && !m_bModal) {
        m_hWnd->hide();
    }
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    // Only CUserException, thrown by Fail, turns into false; any other exception goes on to the
    // caller.
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return false;
    }
    return true;
}

// The default exchanges nothing, so OnInitDialog and OnOK have no controls to move.
void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control)
        return;
    control->SetFocus();
    // Only single-line edits get their text selected.
    if (auto* e = qobject_cast<QLineEdit*>(control->m_hWnd))
        e->selectAll();
}

void CDialog::NextDlgCtrl()
{
    // Moves from whichever widget in the application has focus; nothing happens when none has it.
    if (QWidget* f = QApplication::focusWidget())
        f->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

bool CDialog::DestroyWindow()
{
    // The controls' own CWnds go with the window; members bound by DDX_Control let go of theirs.
    const bool had = CWnd::DestroyWindow();
    m_notifier = nullptr;   // a child of the window
    // The wrappers are cleared even when there was no window, and the return value is still
    // CWnd::DestroyWindow's.
    m_controls.clear();
    return had;
}

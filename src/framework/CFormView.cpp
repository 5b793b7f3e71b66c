/*
 * Builds a form view's window from a dialog template and wraps each built control in a CWnd, or a
 * CStatic for static and picture kinds, parented to the view. Resizes of the window are passed on
 * to OnSize. UpdateData runs DoDataExchange in either direction and turns a CUserException into
 * false.
 */
#include "framework/CFormView.h"

#include <QLayout>
#include <QResizeEvent>
#include <QWidget>

#include "framework/CDialogTemplate.h"
#include "framework/CStatic.h"
#include "framework/CUserException.h"

namespace {

// The view's widget: reports its size changes to the view.
class FormWidget : public QWidget {
public:
    FormWidget(CFormView* view, QWidget* parent) : QWidget(parent), view_(view) {}

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Resizes reach the view only while it holds this widget as its window.
        if (view_ && view_->m_hWnd == this)
            view_->OnSize(e->size().width(), e->size().height());
    }

private:
    CFormView* view_;
};

}  // namespace

CFormView::CFormView(int templateId) : m_nIDTemplate(templateId) {}

CFormView::~CFormView() = default;

bool CFormView::Create(QWidget* parent)
{
    const CDialogTemplate* t = CDialogTemplate::Find(m_nIDTemplate);
    if (!t || m_hWnd)
        return false;
    auto* w = new FormWidget(this, parent);
    w->setObjectName(QString::number(m_nIDTemplate));
    w->setProperty("tavelo_dialog", true);
    Attach(w);
    // Each wrapper stays owned by m_controls for the view's lifetime.
    for (const CDialogTemplate::Built& b : t->Build(w)) {
        std::unique_ptr<CWnd> wrapper = b.kind == DlgKind::Static || b.kind == DlgKind::Picture
                                             ? std::unique_ptr<CWnd>(std::make_unique<CStatic>())
                                             : std::make_unique<CWnd>();
        wrapper->SubclassWindow(b.widget);
        wrapper->SetParentWnd(this);
        m_controls.push_back(std::move(wrapper));
    }
    // The view places its controls itself.
    delete w->layout();
    return true;
}

bool CFormView::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        // A CUserException from the exchange gives false; other exceptions pass to the caller.
        return false;
    }
    return true;
}

// False fills the controls from the members.
void CFormView::OnInitialUpdate() { UpdateData(false); }

#pragma once
// A view made from a dialog template: its controls are built from the template but placed by the
// view itself (no layout), bound to members by DoDataExchange, and placed again whenever the
// view's size changes (OnSize, outside any paint).
#include <memory>
#include <vector>

#include "framework/CDataExchange.h"
#include "framework/CView.h"

class QWidget;

class CFormView : public CView {
public:
    explicit CFormView(int templateId);
    ~CFormView() override;

    int GetTemplateId() const { return m_nIDTemplate; }
    // Builds the window inside `parent` (null: a top-level widget) with the template's controls;
    // false when the template is unknown or the window exists.
    virtual bool Create(QWidget* parent);
    // Binds the controls (the first call) and fills them.
    virtual void OnInitialUpdate();
    bool UpdateData(bool saveAndValidate = true);

    // The client size changed: the default places nothing.
    virtual void OnSize(int /*width*/, int /*height*/) {}

protected:
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}

private:
    int m_nIDTemplate;
    std::vector<std::unique_ptr<CWnd>> m_controls;   // speak for the controls until bound
};

#pragma once
// Dialogs made from templates (CDialogTemplate), modal (DoModal) or modeless (Create). The
// controls are built when the window is; each gets a CWnd of its kind (CButton, CEdit, CComboBox,
// ...), found with GetDlgItem, which a member bound with DDX_Control replaces.
#include <memory>
#include <vector>

#include "framework/CDataExchange.h"
#include "framework/CWnd.h"

class ControlNotifier;
class CDialogTemplate;
class QWidget;

class CDialog : public CWnd {
public:
    explicit CDialog(int templateId = 0, CWnd* parentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; IDOK, IDCANCEL or what EndDialog was given (-1 when the
    // template does not exist).
    virtual int DoModal();
    // A modeless dialog (or, for a DS_CHILD template, a panel inside the parent window).
    virtual bool Create(int templateId, CWnd* parentWnd = nullptr);
    bool Create(CWnd* parentWnd = nullptr) { return Create(m_nIDTemplate, parentWnd); }

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(CDataExchange* pDX);

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    bool DestroyWindow() override;

    int GetTemplateId() const { return m_nIDTemplate; }
    bool IsModal() const { return m_bModal; }
    bool IsEnded() const { return m_bEnded; }
    int GetModalResult() const { return m_nModalResult; }

    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Builds the window and its controls, then sends WM_INITDIALOG. `child` puts it inside
    // the parent widget as a panel.
    bool CreateFromTemplate(QWidget* parentWidget, bool modal, bool child);

    int m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    std::vector<std::unique_ptr<CWnd>> m_controls;
    ControlNotifier* m_notifier = nullptr;
    bool m_bModal = false;
    bool m_bEnded = false;
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()
};

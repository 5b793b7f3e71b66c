#pragma once
// A page of a property sheet: a dialog template shown inside the sheet's tab. Its window is made
// when the page is first activated and lasts until the page is removed or the sheet closes; the
// object and its members outlive it. Leaving the page exchanges its controls (OnKillActive), and a
// failed exchange keeps it active.
#include "framework/CDialog.h"

class CPropertySheet;
class QWidget;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(int templateId, const char* caption = nullptr);
    ~CPropertyPage() override;

    // Reloads the controls from the members on every activation but the first.
    virtual bool OnSetActive();
    // Controls to members; false keeps the page.
    virtual bool OnKillActive();
    virtual bool OnApply();
    // The page's own OK and Cancel buttons (pages of a modeless sheet end nothing themselves).
    void OnOK() override {}
    void OnCancel() override {}

    // Tells the sheet the page holds changes.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_bModified; }
    // Changes can no longer be cancelled: the page's Cancel button is disabled.
    void CancelToClose();

    CPropertySheet* GetSheet() const { return m_pSheet; }
    CString GetCaption() const;

private:
    friend class CPropertySheet;
    bool CreatePage(QWidget* container);

    CPropertySheet* m_pSheet = nullptr;
    CString m_caption;
    bool m_bFirstSetActive = true;
    bool m_bModified = false;
};

#pragma once
// A property sheet: a window with a tab per page, modeless (Create). Pages are added and removed at
// any time; a page's window is made on its first activation and destroyed when it is removed.
// Switching pages asks the active page to let go first (OnKillActive). Controls the sheet makes
// itself (CComboBox::Create with the sheet as parent) go above the tabs and notify OnCommand.
// Esc reaches PreTranslateMessage before anything else.
#include <vector>

#include "framework/AfxMessageRecords.h"
#include "framework/CWnd.h"

class CPropertyPage;
class QTabWidget;
class QWidget;

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(const char* caption, CWnd* parentWnd = nullptr);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;   // -1 when not in the sheet
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // False when the index is out of range, the active page refuses to let go, or the new one
    // refuses to become active.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

    virtual bool Create(CWnd* parentWnd = nullptr);
    virtual bool OnInitDialog();
    // True when the message was handled and goes no further.
    virtual bool PreTranslateMessage(MSG* msg);
    bool DestroyWindow() override;

    void SetTitle(const char* title);
    // Where the sheet's own controls go, above the tabs.
    QWidget* GetHeaderWidget() const { return m_header; }
    QTabWidget* GetTabControl() const { return m_tabs; }

    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnTabChanged(int index);

    CString m_caption;
    CWnd* m_pParentWnd;
    std::vector<CPropertyPage*> m_pages;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_header = nullptr;
    int m_active = -1;
    bool m_bSwitching = false;
};

/*
 * Runs a modeless tabbed sheet over page objects it never deletes. Each tab holds an empty
 * container into which SetActivePage builds the page's window on first activation; it asks the old
 * page to let go, then the new one to accept, and undoes the switch on refusal. m_bSwitching marks
 * tab changes made by code, so OnTabChanged passes on only the user's clicks. Create builds the
 * window, adds a tab per page, sends WM_INITDIALOG and then activates page 0 unless a page was
 * already chosen.
 */
#include "framework/CPropertySheet.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/AfxText.h"
#include "framework/CPropertyPage.h"
#include "framework/SheetWindow.h"

CPropertySheet::CPropertySheet(const char* caption, CWnd* parentWnd)
    : m_caption(caption ? caption : ""), m_pParentWnd(parentWnd)
{
}

CPropertySheet::~CPropertySheet()
{
    // Closes the pages' windows as well as the sheet's, through this class's DestroyWindow.
    if (m_hWnd)
        CPropertySheet::DestroyWindow();
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // Null pages and pages already present are ignored, so each page appears once.
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_pSheet = this;
    page->SetParentWnd(this);
    m_pages.push_back(page);
    // With the window open, a new empty tab is appended; the page's window waits for its
    // activation.
    if (m_tabs) {
        m_bSwitching = true;
        m_tabs->addTab(new QWidget, AfxTextToQt(page->GetCaption()));
        m_bSwitching = false;
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    // The page's window goes; the object and its members stay.
    if (page->m_hWnd)
        page->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
    if (m_tabs) {
        m_bSwitching = true;
        // The container is taken before removeTab, which drops it from the tab widget without
        // deleting it.
        QWidget* container = m_tabs->widget(index);
        m_tabs->removeTab(index);
        delete container;
        m_bSwitching = false;
    }
    // Removing tab 1 while tab 3 is active makes the active index 2; removing the active page
    // leaves none active.
    if (m_active == index)
        m_active = -1;
    else if (m_active > index)
        --m_active;
}

bool CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    if (index == m_active)
        return true;
    // A page whose window was never made has nothing to exchange, so only a page with a live
    // window may refuse.
    if (CPropertyPage* current = GetActivePage()) {
        if (current->m_hWnd && !current->OnKillActive())
            return false;
    }
    if (m_tabs) {
        QWidget* container = m_tabs->widget(index);
        if (!page->m_hWnd && !page->CreatePage(container))
            return false;
    }
    const int previous = m_active;
    m_active = index;
    if (m_tabs) {
        m_bSwitching = true;
        m_tabs->setCurrentIndex(index);
        m_bSwitching = false;
    }
    // If the new page refuses, m_active and the visible tab go back to the previous page; the new
    // page's window stays built.
    if (page->m_hWnd && !page->OnSetActive()) {
        m_active = previous;
        if (m_tabs && previous >= 0) {
            m_bSwitching = true;
            m_tabs->setCurrentIndex(previous);
            m_bSwitching = false;
        }
        return false;
    }
    return true;
}

void CPropertySheet::OnTabChanged(int index)
{
    if (m_bSwitching)
        return;
    // A user's click has already moved the tab, so a refused switch has to move it back.
    if (!SetActivePage(index) && m_tabs) {
        // Refused: the tab of the page that stays active comes back.
        m_bSwitching = true;
        m_tabs->setCurrentIndex(m_active);
        m_bSwitching = false;
    }
}

bool CPropertySheet::Create(CWnd* parentWnd)
{
    if (m_hWnd)
        return false;
    if (parentWnd)
        m_pParentWnd = parentWnd;
    auto* w = new SheetWindow(this, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    w->setModal(false);
    w->setWindowTitle(AfxTextToQt(m_caption));
    auto* layout = new QVBoxLayout(w);
    m_header = new QWidget(w);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    m_tabs = new QTabWidget(w);
    layout->addWidget(m_tabs);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Attach(w);
    SetParentWnd(m_pParentWnd);
    m_active = -1;
    m_bSwitching = true;
    for (CPropertyPage* page : m_pages)
        m_tabs->addTab(new QWidget, AfxTextToQt(page->GetCaption()));
    m_bSwitching = false;
    // Connected after the initial tabs are added, so adding them activates nothing; WM_INITDIALOG
    // may then pick a page itself.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, w, [this](int i) { OnTabChanged(i); });
    SendMessage(WM_INITDIALOG);
    if (m_active < 0 && !m_pages.empty())
        SetActivePage(0);
    w->show();
    return true;
}

LRESULT CPropertySheet::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

bool CPropertySheet::OnInitDialog() { return true; }

bool CPropertySheet::PreTranslateMessage(MSG*) { return false; }

bool CPropertySheet::DestroyWindow()
{
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->DestroyWindow();
    // The tab and header pointers are cleared together with the active index, because both are
    // children of the window being destroyed.
    m_tabs = nullptr;
    m_header = nullptr;
    m_active = -1;
    return CWnd::DestroyWindow();
}

void CPropertySheet::SetTitle(const char* title)
{
    m_caption = title ? title : "";
    if (m_hWnd)
        m_hWnd->setWindowTitle(AfxTextToQt(m_caption));
}

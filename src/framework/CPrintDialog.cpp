/*
 * Runs the print or print-setup prompt starting from the application's stored printer settings
 * and, on OK, writes the chosen settings back to them.
 */
#include "framework/CPrintDialog.h"

#include "framework/CWinApp.h"

CPrintDialog::CPrintDialog(bool printSetupOnly, CWnd* parent) : m_bSetupOnly(printSetupOnly), m_pParent(parent) {}

int CPrintDialog::DoModal()
{
    CWinApp* app = AfxGetApp();
    PrintRequest r;
    r.setupOnly = m_bSetupOnly;
    if (app) {
        r.printerName = app->m_printer.printerName;
        r.outputFile = app->m_printer.outputFile;
        r.landscape = app->m_printer.landscape;
        r.copies = app->m_printer.copies;
    }
    r.minPage = m_nMinPage;
    r.maxPage = m_nMaxPage;
    r.owner = m_pParent;
    // m_answer keeps whatever the service returned, but any result other than IDOK is reported as
    // IDCANCEL and leaves the stored settings as they were.
    m_answer = PromptService::current().printDialog(r);
    if (m_answer.result != IDOK)
        return IDCANCEL;
    if (!app)
        return IDOK;
    app->m_printer.printerName = m_answer.printerName;
    app->m_printer.outputFile = m_answer.outputFile;
    app->m_printer.landscape = m_answer.landscape;
    app->m_printer.copies = m_answer.copies;
    return IDOK;
}

/*
 * Builds the export save dialog from a child template that holds a single Options button. A click
 * on that button is routed to the callback given at construction.
 */
#include "view/ExportChartOptionsFileDlg.h"

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = ExportChartOptionsFileDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "", {
    rc::ROW({rc::PUSHBUTTON(D::IDC_OPTIONS, "&Options..."), rc::STRETCH()}),
}, DS_CHILD));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(ExportChartOptionsFileDlg, CFileDialog)
    ON_BN_CLICKED(IDC_OPTIONS, OnOptions)
END_MESSAGE_MAP()

ExportChartOptionsFileDlg::ExportChartOptionsFileDlg(std::function<void()> runOptions, const char* defExt,
                                                     const char* fileName, unsigned flags, const char* filter,
                                                     CWnd* parent)
    : CFileDialog(false, defExt, fileName, flags, filter, parent), m_runOptions(std::move(runOptions))
{
    // Without OFN_ENABLETEMPLATE the common dialog ignores lpTemplateName, and the Options button
    // would not appear.
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = IDD;
}

void ExportChartOptionsFileDlg::OnOptions()
{
    // With an empty callback the button does nothing instead of throwing std::bad_function_call.
    if (m_runOptions)
        m_runOptions();
}

#include "engine/ui/CChannelCommentsDlg.h"

#include "framework/CDialogTemplate.h"

const int CChannelCommentsDlg::kEditIds[CChannelComments::kChannels] = {
    215, 216, 240, 241, 242, 243, 244, 245, 254, 255, 256, 257,
    258, 259, 260, 261, 268, 269, 270, 271, 272, 273, 274, 275};

namespace {

// Twelve rows of two channels, a label beside each edit.
CDialogTemplate makeTemplate()
{
    std::vector<DlgItem> rows;
    for (int r = 0; r < 12; ++r) {
        const int a = 2 * r;
        const int b = 2 * r + 1;
        rows.push_back(rc::ROW({rc::LTEXT(IDC_STATIC, CString::Formatted("Ch.%d", a + 1)),
                                rc::EDITTEXT(CChannelCommentsDlg::kEditIds[a], ES_AUTOHSCROLL, 30),
                                rc::LTEXT(IDC_STATIC, CString::Formatted("Ch.%d", b + 1)),
                                rc::EDITTEXT(CChannelCommentsDlg::kEditIds[b], ES_AUTOHSCROLL, 30)}));
    }
    rows.push_back(rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}));
    return CDialogTemplate(CChannelCommentsDlg::IDD, "Multi-channel Comments", rows);
}

const CDialogTemplate::Registrar kTemplate(makeTemplate());

}  // namespace

CChannelCommentsDlg::CChannelCommentsDlg(CChannelComments& comments, CWnd* parent)
    : CDialog(IDD, parent), m_comments(comments)
{
}

void CChannelCommentsDlg::Install()
{
    CChannelComments::SetDialogRunner([](CChannelComments& comments, CWnd* parent) {
        CChannelCommentsDlg dlg(comments, parent);
        dlg.DoModal();
    });
}

bool CChannelCommentsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int c = 0; c < CChannelComments::kChannels; ++c)
        SetDlgItemText(kEditIds[c], m_comments.GetComment(c));
    return true;
}

void CChannelCommentsDlg::OnOK()
{
    for (int c = 0; c < CChannelComments::kChannels; ++c) {
        CString text;
        GetDlgItemText(kEditIds[c], text);
        m_comments.SetComment(text.Left(999).c_str(), c);
    }
    CDialog::OnOK();
}

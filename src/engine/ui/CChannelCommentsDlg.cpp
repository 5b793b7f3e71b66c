/*
 * Edits one comment per channel of a CChannelComments in two columns of labelled edits.
 * OnInitDialog copies every comment into its edit, and OnOK writes every edit back. Install
 * registers a runner so that showing the comments opens this dialog modally.
 */
#include "engine/ui/CChannelCommentsDlg.h"

#include "framework/CDialogTemplate.h"

// Entry c is the edit of channel c+1. The template and both handlers go through this table, so its
// order decides which edit belongs to which channel.
const int CChannelCommentsDlg::kEditIds[CChannelComments::kChannels] = {
    215, 216, 240, 241, 242, 243, 244, 245, 254, 255, 256, 257,
    258, 259, 260, 261, 268, 269, 270, 271, 272, 273, 274, 275};

namespace {
namespace TAVELO_UNITY_ID {

// Two columns of twelve channels, labels aligned beside their edits.
CDialogTemplate makeTemplate()
{
    std::vector<DlgItem> columns;
    for (int col = 0; col < 2; ++col) {
        std::vector<DlgItem> fields;
        for (int c = 12 * col; c < 12 * col + 12; ++c)
            fields.push_back(rc::FIELD(rc::LTEXT(IDC_STATIC, CString::Formatted("Ch.%d", c + 1)),
                                       rc::EDITTEXT(CChannelCommentsDlg::kEditIds[c], ES_AUTOHSCROLL, 30)));
        columns.push_back(rc::FORM(fields));
    }
    return CDialogTemplate(CChannelCommentsDlg::IDD, "Multi-channel Comments",
                           {rc::ROW(columns),
                            rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")})});
}

const CDialogTemplate::Registrar kTemplate(makeTemplate());

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CChannelCommentsDlg::CChannelCommentsDlg(CChannelComments& comments, CWnd* parent)
    : CDialog(IDD, parent), m_comments(comments)
{
}

void CChannelCommentsDlg::Install()
{
    // Each call builds a new dialog on the stack and runs it modally, working directly on the
    // comments object passed in.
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
        // Each channel is written, even an unchanged one, cut to at most 999 characters.
        m_comments.SetComment(text.Left(999).c_str(), c);
    }
    CDialog::OnOK();
}

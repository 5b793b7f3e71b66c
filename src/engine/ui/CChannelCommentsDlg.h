#pragma once
// "Multi-channel Comments": one edit per channel. OK stores every edit's text as the channel's
// comment; Cancel and the close box leave the comments as they were.
#include "core/CChannelComments.h"
#include "framework/CDialog.h"

class CChannelCommentsDlg : public CDialog {
public:
    enum : int { IDD = 138 };
    // The edits of channels 1 to 24, in channel order.
    static const int kEditIds[CChannelComments::kChannels];

    CChannelCommentsDlg(CChannelComments& comments, CWnd* parent = nullptr);

    // Makes CChannelComments::ShowDialog run this dialog.
    static void Install();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CChannelComments& m_comments;
};

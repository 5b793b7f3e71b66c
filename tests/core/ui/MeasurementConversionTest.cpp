// The conversion dialog's panel (offscreen, answered by a script) and the extension check of the
// save dialogs' data exchange.
#include <gtest/gtest.h>

#include "core/MeasFileTestSupport.h"
#include "core/ui/CMeasurementConversion.h"
#include "framework/CDialogTemplate.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {

// Records the normalise switch the dialog writes, so the test can see the checkbox's effect on the
// context.
struct NormaliseContext : meastest::TestContext {
    bool normalise = false;
    bool IsNormaliseWavOn() const override { return normalise; }
    void SetNormaliseWav(bool on) override { normalise = on; }
};

// A small dialog with one edit box, for the data exchange check.
class NameDlg : public CDialog {
public:
    enum : int { IDD = 9461, IDC_NAME = 1001 };
    NameDlg() : CDialog(IDD) {}
    CString name;
    // CheckFileTypeExtension runs after DDX_Text so that it sees the typed name. For an unknown
    // extension it completes the name with ".tvx", writes it back into the edit box and keeps the
    // dialog open.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, name);
        CheckFileTypeExtension(pDX, name);
    }
};
const CDialogTemplate::Registrar kName(CDialogTemplate(NameDlg::IDD, "Name", {
    rc::EDITTEXT(NameDlg::IDC_NAME),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

}  // namespace

TEST(MeasurementConversion, PanelShowsAndTakesTheTargetAndTheOptions)
{
    QueuedPrompts prompts;
    NormaliseContext context;
    const std::string dir = meastest::Folder("convertdlg");
    meastest::WriteBytes(dir + "/a.tvx", "x");
    // One OK answer with a single existing file, for the multi-select file chooser that the dialog
    // opens.
    prompts.queueFile({IDOK, {CString((dir + "/a.tvx").c_str())}, 1});
    DialogScript script;
    script.on(CMeasurementConversion::IDD)
        .inspect([](CDialog& d) {
            EXPECT_EQ(static_cast<CMeasurementConversion&>(d).GetTargetType(), 3);
        })
        .select(CMeasurementConversion::IDC_TARGET_TYPE, 1)
        .set(CMeasurementConversion::IDC_TARGET_PATH, "/target")
        .check(CMeasurementConversion::IDC_NORMALISE, 1)
        .check(CMeasurementConversion::IDC_STEREO, 1);
    CMeasurementConversion dlg;
    // PrepareMultiSelect sets the starting target folder, which can be read before DoModal; the
    // script later replaces it with "/target".
    dlg.PrepareMultiSelect("/start");
    EXPECT_EQ(dlg.GetTargetFolder(), "/start");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetTargetType(), 1);
    EXPECT_EQ(dlg.GetTargetFolder(), "/target");
    EXPECT_TRUE(dlg.GetStereoFiles());
    // The normalise checkbox reaches the context through SetNormaliseWav.
    EXPECT_TRUE(context.normalise);
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].title, "Select Measurement Files to Convert");
    EXPECT_TRUE(prompts.askedFiles()[0].flags & OFN_ALLOWMULTISELECT);
}

TEST(MeasurementConversion, AnUnknownExtensionIsCompletedAndKeepsTheDialogOpen)
{
    QueuedPrompts prompts;
    DialogScript script;
    CString seen;
    // The first OK is refused and the name is completed to "room.tvx". The inspection reads the
    // box between the two presses, and the second OK closes the dialog.
    script.on(NameDlg::IDD)
        .set(NameDlg::IDC_NAME, "room")
        .press(IDOK)
        .inspect([&](CDialog& d) { d.GetDlgItemText(NameDlg::IDC_NAME, seen); })
        .press(IDOK);
    NameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, "room.tvx");
    EXPECT_EQ(dlg.name, "room.tvx");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Unknown filetype, suggesting Tavelo Binary files (*.tvx)");
}

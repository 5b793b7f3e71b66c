// A file named .wav that the WAV reader refuses (a text file renamed), reached through the real
// main frame: each caller says in its one box that it could not read the file. The user used to
// get "Could not read the audio file: Bad Wave Format!" first, then that box.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "platform/AppFolders.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"
#include "shell/COpenPlotDlg.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class RefusedWavFileTest : public LoopbackShellTest {
protected:
    // A text file named .wav in the test's own data folder.
    std::string textNamedWav(const char* name)
    {
        const fs::path dir = fs::path(AppFolders::dataDir()) / "refused";
        fs::create_directories(dir);
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << "Room 4, loudspeaker at 1 m, take 2\n0.5\n-0.25\n";
        return path;
    }

    std::vector<std::string> asked() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& r : prompts.asked())
            texts.push_back(r.text.str());
        return texts;
    }
};

TEST_F(RefusedWavFileTest, OpeningATextFileNamedWavGivesTheLoadsOneBox)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    const std::string path = textNamedWav("notes.wav");
    const size_t held = document()->GetMeasurements().size();
    const struct {
        const char* what;
        unsigned command;
    } opens[] = {{"File > Open", 57601}, {"File > Open in the plot window", 32875}};
    for (const auto& o : opens) {
        SCOPED_TRACE(o.what);
        prompts.clear();
        if (o.command == 32875)
            script.on(COpenPlotDlg::IDD).check(COpenPlotDlg::IDC_DECONVOLVE, 0);
        prompts.queueFile({IDOK, {CString(path.c_str())}, 1});
        ASSERT_TRUE(frame()->ExecuteCommand(o.command));
        tavelo_test::handlePosted();
        EXPECT_EQ(asked(), std::vector<std::string>{"Could not read the measurement file: '" + path + "'."})
            << prompts.askedTexts();
        EXPECT_EQ(document()->GetMeasurements().size(), held);
    }
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
}

// Divided by a reference file that is a text file named .wav: the reference's one box, once,
// however often the plots are drawn.
TEST_F(RefusedWavFileTest, ATextFileNamedWavAsTheReferenceGivesTheReferencesOneBox)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    const std::string measured = (fs::path(AppFolders::dataDir()) / "two_impulses.wav").string();
    fs::create_directories(AppFolders::dataDir());
    fs::copy_file(TAVELO_TEST_DATA "/shell/two_impulses.wav", measured, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(app->OpenDocumentFile(CString(measured.c_str())));
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->PlotTypeSettings().m_nPlotCountChoice = 1;
    v->PlotTypeSettings().SetPlotType(0, 0);
    v->PlotTypeSettings().SetPlotType(1, 4);
    v->ApplyPlotLayout();
    prompts.clear();

    const std::string reference = textNamedWav("reference.wav");
    // Plot > Plot Type Settings > General Frequency Domain...: divide by the file.
    using D = CFreqDomainSettingsDlg;
    script.on(D::IDD)
        .select(D::IDC_OPERATION, 1)
        .check(D::IDC_FILE)
        .set(D::IDC_REF_FILE, CString(reference.c_str()))
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32833));
    ASSERT_EQ(v->m_settings.freqDomain.referenceMeasFilename, CString(reference.c_str()));
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(v->RefreshAllPlots(false));
    tavelo_test::handlePosted();
    // Each drawing without its reference warns that the division is left out, as it does for any
    // reference that is not there; of reading the file, the reference's box alone speaks.
    std::vector<std::string> reading;
    for (const std::string& text : asked())
        if (text.rfind("Warning! An operation has been selected, but the reference", 0) != 0)
            reading.push_back(text);
    EXPECT_EQ(reading, std::vector<std::string>{"Could not open the reference measurement file: '" + reference +
                                                "'.\nPlease select a valid reference file in Plot->Plot Type "
                                                "Settings->General Frequency Domain..."})
        << prompts.askedTexts();
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

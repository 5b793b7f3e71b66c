// The averages of an MLS setup are one value whether the measure bar or the settings sheet shows
// them: the sheet derives the averages from its total duration before each run (F2 opens it), so
// the duration follows what the bar holds, and F2, a restart and a scripted run of the stored
// setup all measure with the averages the bar showed.
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "LoopbackFixture.h"
#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "core/SetupLines.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"
#include "shell/CSaveMeasurementDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

// The shipped setup with the given lines changed, stored under name in the setups folder.
void storeSetup(const std::string& name, const std::map<std::string, std::string>& changed)
{
    const std::string folder = AppFolders::dataDir() + "/SetupsMeasurement/";
    std::ifstream in(folder + "Sound Cards_Default.tvm");
    ASSERT_TRUE(in.good());
    std::ofstream out(folder + name + ".tvm");
    for (std::string line; std::getline(in, line);) {
        const auto it = changed.find(line.substr(0, line.find('\t')));
        out << (it != changed.end() ? it->first + "\t" + it->second : line) << "\n";
    }
}

// One setup line's value as stored.
std::string storedValue(const CString& path, const char* key)
{
    CString value;
    EXPECT_TRUE(ReadSetupKeyValue(path, key, value, 1)) << key;
    return value.str();
}

// An MLS whose decay time (0.05 s) asks for order 12 at 48 kHz: sequences of 4095 / 48000 s.
// Its stored duration of 3 s gives round(3 / 0.0853) - 1 = 34 averages by the sheet's rule,
// while the bar and the file say 4.
constexpr double kSequenceSeconds = 4095.0 / 48000.0;
const std::map<std::string, std::string> kShortMls = {
    {"[MeasSettingsImpRes_StimulusType]", "2"},       {"[MeasSettingsImpRes_strMaxRevTime]", "0.05"},
    {"[MeasSettingsImpRes_strTotalDuration]", "3"},    {"[MainSeqOrder]", "12"},
    {"[MainAvgNo]", "4"},                              {"[MainChanInOut]", "0"},
    {"[MeasSettingsImpRes_DontDisplayBeforeMeas]", "0"}, {"[MeasSettings_Type]", "2"}};

class SetupAveragesTest : public LoopbackShellTest {
protected:
    QComboBox* barField(int id) const
    {
        return qobject_cast<QComboBox*>(frame()->GetMeasureBar()->GetDlgItem(id)->m_hWnd);
    }
    std::string barText(int id) const { return frame()->GetMeasureBar()->GetDlgItem(id)->GetWindowText().str(); }
    // A user typing over the bar's averages and moving on.
    void typeAverages(const char* what)
    {
        QLineEdit* edit = barField(1002)->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, what);
        frame()->SendMessage(WM_COMMAND, MAKEWPARAM(1002, CBN_KILLFOCUS), 0);
    }
    // F2 as a new user has it: the settings sheet opens (and stays open), the run starts; the
    // averages the run measured with.
    int measureThroughTheSheet()
    {
        CMeasSheet* sheet = frame()->GetMeasSheet();
        if (sheet->IsOpen())
            sheet->OnClose();
        if (!measure())
            return -1;
        EXPECT_TRUE(sheet->IsOpen()) << "F2 opens the settings";
        return document()->GetCurrentMeasurement()->GetChannelInfo(0).averages;
    }
};

TEST_F(SetupAveragesTest, F2ARestartAndAScriptMeasureWithTheAveragesTheBarShows)
{
    ASSERT_TRUE(start());
    storeSetup("Short MLS", kShortMls);
    frame()->LoadMeasSetupByName("Short MLS", false, false);
    frame()->ShowControlBar(frame()->GetMeasureBar(), true, false);
    ASSERT_EQ(barText(1002), "4");

    // A setup stored before the duration followed the averages: F2 measured 34.
    EXPECT_EQ(measureThroughTheSheet(), 4);
    EXPECT_EQ(barText(1002), "4");

    // 2 typed in the bar and stored: the file's duration gives 2 by the sheet's rule.
    typeAverages("2");
    EXPECT_EQ(CMeasBarSettings::Instance().Sheet().mls.averages, "2");
    const CString path = frame()->GetMeasSetupPath("Short MLS");
    ASSERT_TRUE(frame()->WriteMeasSetupFile(path));
    EXPECT_EQ(storedValue(path, "[MainAvgNo]"), "2");
    const double total = std::stod(storedValue(path, "[MeasSettingsImpRes_strTotalDuration]"));
    EXPECT_EQ(std::llround(total / kSequenceSeconds) - 1, 2) << total;

    // F2 now, and after a restart (the temporary setup read back).
    EXPECT_EQ(measureThroughTheSheet(), 2);
    script.on(CSaveMeasurementDlg::IDD).press(CSaveMeasurementDlg::IDC_NO_TO_ALL);   // the runs stay unsaved
    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame()->IsWindow());
    app.reset();
    ASSERT_TRUE(start());
    frame()->ShowControlBar(frame()->GetMeasureBar(), true, false);
    EXPECT_EQ(barText(1002), "2");
    EXPECT_EQ(measureThroughTheSheet(), 2);
    EXPECT_EQ(storedValue(CMeasBarSettings::GetTempSetupPath(), "[MainAvgNo]"), "2");
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());

    // A script runs the stored setup ("/M ... /F ... /R") with the same averages.
    app.reset();
    const fs::path result = fs::path(AppFolders::dataDir()) / "scripted" / "short-mls.tvx";
    fs::create_directories(result.parent_path());
    app = std::make_unique<CTaveloApp>();
    ASSERT_TRUE(app->InitInstance({"/M", "Short MLS", "/F", result.c_str(), "/R"}));
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return !frame()->IsWindow(); }, 30000)) << "the program did not close";
    EXPECT_EQ(app->ExitInstance(), 0);
    std::vector<float> saved;
    CChannelInfo record;
    CString comment;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(result.c_str(), saved, 0, record, comment));
    EXPECT_EQ(record.averages, 2);
}

// The sheet's own changes still lead: a duration typed there gives its averages, shown in the
// bar, and the bar's next change is a change of the duration again.
TEST_F(SetupAveragesTest, ADurationTypedInTheSheetGivesTheBarItsAverages)
{
    ASSERT_TRUE(start());
    storeSetup("Short MLS", kShortMls);
    frame()->LoadMeasSetupByName("Short MLS", false, false);
    frame()->ShowControlBar(frame()->GetMeasureBar(), true, false);
    ASSERT_TRUE(frame()->ApplyMeasSheet());
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_TRUE(sheet->IsOpen());
    // 1.0 s is round(1.0 / 0.0853) - 1 = 11 sequences.
    sheet->m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_TOTAL_DURATION, "1.0");
    sheet->OnClose();
    EXPECT_EQ(barText(1002), "11");
    EXPECT_EQ(sheet->Values().general.strTotalDuration, "1.0");

    // The bar's averages while the sheet is open: its duration field follows at once, so that
    // storing the sheet (as F2 does) keeps them.
    ASSERT_TRUE(frame()->ApplyMeasSheet());
    typeAverages("6");
    const CString shown = sheet->m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_TOTAL_DURATION)->GetWindowText();
    EXPECT_EQ(std::llround(std::stod(shown.str()) / kSequenceSeconds) - 1, 6) << shown.str();
    ASSERT_TRUE(frame()->ApplyMeasSheet());
    EXPECT_EQ(sheet->Values().mls.averages, "6");
    EXPECT_EQ(barText(1002), "6");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

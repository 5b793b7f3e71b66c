// The settings sheet's two filter choices: the Scope page's "&Filtering" and the "User defined..."
// emphasis open the filter settings on their own choice, the measurement setup keeps both as its
// "Filter_" blocks, and the user-defined emphasis filters with the design of its choice.
#include <sstream>
#include <string>

#include "ShellFixture.h"
#include "app/UserEmphasis.h"
#include "core/SetupLines.h"
#include "engine/CMeasurementSettings.h"
#include "engine/Emphasis.h"
#include "framework/AfxConstants.h"
#include "framework/AfxTypes.h"
#include "framework/CComboBox.h"
#include "plot/DesignFilter.h"
#include "plotsettings/CFilterSettingsDlg.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasGeneral.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasSinusoid.h"

namespace {
namespace TAVELO_UNITY_ID {

using F = CFilterSettingsDlg;

class MeasFilterChoicesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        saved = CMeasurementSettings::Current();
        InstallUserEmphasis();
    }
    void TearDown() override
    {
        CMeasurementSettings::Current() = saved;
        ShellTest::TearDown();
    }
    // The sheet opened by its menu command in a mode that shows the page wanted.
    CMeasSheet* openSheet(int mode)
    {
        CMeasSheet* sheet = frame()->GetMeasSheet();
        if (!sheet)
            return nullptr;
        if (sheet->IsOpen())
            sheet->OnClose();
        sheet->Values().mode = mode;
        return frame()->ExecuteCommand(33158) && sheet->IsOpen() ? sheet : nullptr;
    }
    // The lines of a written measurement setup from the first "Filter_Octave" on, and where.
    static size_t firstFilterLine(const std::vector<std::string>& lines)
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("[Filter_Octave]\t", 0) == 0)
                return i;
        return lines.size();
    }
    CMeasurementSettings saved;
};

TEST_F(MeasFilterChoicesTest, TheSheetsButtonsOpenTheFilterSettingsOnTheirOwnChoice)
{
    ASSERT_TRUE(start());
    MeasSheetValues& values = CMeasBarSettings::Instance().Sheet();

    // Scope page, "&Filtering": a 250 Hz low-pass.
    CMeasSheet* sheet = openSheet(1);
    ASSERT_NE(sheet, nullptr);
    script.on(F::IDD).select(F::IDC_TYPE, 2).set(F::IDC_CUTOFF, "250").press(IDOK);
    sheet->m_pageScope.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSinusoid::IDC_FILTER_SETTINGS, BN_CLICKED), 0);
    EXPECT_EQ(script.opened(F::IDD), 1);
    EXPECT_EQ(values.scope.filter.type, 2);
    EXPECT_EQ(values.scope.filter.cutOff, "250");
    EXPECT_EQ(values.general.filter, MeasSheetValues::DefaultFilter()) << "the emphasis' choice is another one";

    // Imp/Freq Res page, emphasis "User defined...": a 500 Hz octave band-pass.
    sheet = openSheet(2);
    ASSERT_NE(sheet, nullptr);
    script.on(F::IDD).select(F::IDC_TYPE, 0).set(F::IDC_CENTRE, "500").press(IDOK);
    auto* type = static_cast<CComboBox*>(sheet->m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_EMPHASIS_TYPE));
    ASSERT_NE(type, nullptr);
    type->SetCurSel(4);
    sheet->m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_EMPHASIS_TYPE, CBN_SELCHANGE), 0);
    EXPECT_EQ(script.opened(F::IDD), 2);
    EXPECT_EQ(values.general.filter.type, 0);
    EXPECT_EQ(values.general.filter.bpBsCenterFreq, "500");
    EXPECT_EQ(values.scope.filter.cutOff, "250");
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
}

TEST_F(MeasFilterChoicesTest, TheSetupKeepsBothChoicesAsItsFilterBlocks)
{
    ASSERT_TRUE(start());
    MeasSheetValues& values = CMeasBarSettings::Instance().Sheet();
    std::ostringstream first;
    ASSERT_TRUE(frame()->WriteMeasSetup(first));
    std::vector<std::string> lines = textLines(first.str());
    const size_t scope = firstFilterLine(lines);
    ASSERT_LT(scope + 21, lines.size());
    // The two blocks as a user's setup holds them: the Scope page's high-pass at 80 Hz, fourth
    // order, forward and reverse; the emphasis' 1/3-octave band-pass range 200-4000 Hz.
    lines[scope + 4] = "[Filter_CutOff]\t80";
    lines[scope + 7] = "[Filter_Type]\t3";
    lines[scope + 9] = "[Filter_LP_HP_Type]\t1";
    const size_t general = scope + 11;   // after the Scope page's "Filtering" row
    ASSERT_EQ(lines[general], "[Filter_Octave]\t1");
    lines[general] = "[Filter_Octave]\t1/3";
    lines[general + 1] = "[Filter_BP_BS_CenterFreq]\t200";
    lines[general + 2] = "[Filter_BP_BS_CenterFreqEnd]\t4000";
    lines[general + 7] = "[Filter_Type]\t5";
    std::string edited;
    for (const std::string& l : lines)
        edited += l + "\n";

    std::istringstream in(edited);
    EXPECT_TRUE(frame()->ReadMeasSetup(in, false, false));
    EXPECT_EQ(values.scope.filter.type, 3);
    EXPECT_EQ(values.scope.filter.cutOff, "80");
    EXPECT_EQ(values.scope.filter.lpHpType, 1);
    EXPECT_EQ(values.general.filter.type, 5);
    EXPECT_EQ(values.general.filter.octave, "1/3");
    EXPECT_EQ(values.general.filter.bpBsCenterFreq, "200");
    EXPECT_EQ(values.general.filter.bpBsCenterFreqEnd, "4000");
    std::ostringstream second;
    ASSERT_TRUE(frame()->WriteMeasSetup(second));
    EXPECT_EQ(second.str(), edited);

    // A block that does not read (a type that is no number) leaves that choice at the defaults.
    lines[scope + 7] = "[Filter_Type]\thigh";
    edited.clear();
    for (const std::string& l : lines)
        edited += l + "\n";
    std::istringstream bad(edited);
    frame()->ReadMeasSetup(bad, false, false);
    EXPECT_EQ(values.scope.filter, MeasSheetValues::DefaultFilter());
    EXPECT_EQ(values.general.filter.type, 5);
}

TEST_F(MeasFilterChoicesTest, TheUserDefinedEmphasisIsTheDesignOfItsChoice)
{
    ASSERT_TRUE(start());
    MeasSheetValues& values = CMeasBarSettings::Instance().Sheet();
    CMeasurementSettings& s = CMeasurementSettings::Current();
    s.samplingRate = 48000.0f;
    s.emphasisType = 4;

    // A 1000 Hz octave band-pass: the emphasis is its design at the run's rate.
    values.general.filter = MeasSheetValues::DefaultFilter();
    mlib::M<double> A, B;
    ASSERT_TRUE(GetEmphasisFilter(A, B));
    mlib::M<double> a, b, fc;
    ASSERT_EQ(DesignFilter(values.general.filter, 48000.0, 0, a, b, fc), kFilterDesignOk);
    ASSERT_EQ(A.numel(), a.cols());
    ASSERT_EQ(B.numel(), b.cols());
    for (int k = 1; k <= a.cols(); ++k) {
        EXPECT_DOUBLE_EQ(A(k), a(1, k));
        EXPECT_DOUBLE_EQ(B(k), b(1, k));
    }

    // A range that ends before it starts has no design: the reason, then the dialog to mend it.
    values.general.filter.type = 5;
    values.general.filter.bpBsCenterFreq = "1000";
    values.general.filter.bpBsCenterFreqEnd = "500";
    script.on(F::IDD).press(IDCANCEL);
    EXPECT_FALSE(GetEmphasisFilter(A, B));
    EXPECT_EQ(script.opened(F::IDD), 1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, FilterDesignErrorMessage(10));
    EXPECT_EQ(prompts.asked()[0].text.Left(17), "Filtering error.\n");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

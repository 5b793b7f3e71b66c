// The measure bar as a user works it: the emphasis filters of the setups folder, the setup's
// choices shown, a value chosen or typed there measured with and stored, and every change of the
// measurement settings (bar, sheet, F8, Ctrl+D, F9) marking the setup changed (" *").
#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include "SetupLineValue.h"
#include "core/CChannelInfo.h"
#include "engine/ui/CLevelsWindow.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasGeneral.h"
#include "setups/CMeasMLS.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class MeasureBarTest : public LoopbackShellTest {
protected:
    CWnd* control(int id) const { return frame()->GetMeasureBar()->GetDlgItem(id); }
    QComboBox* box(int id) const { return qobject_cast<QComboBox*>(control(id)->m_hWnd); }
    std::string text(int id) const { return control(id)->GetWindowText().str(); }
    std::vector<std::string> entries(int id) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < box(id)->count(); ++i)
            out.push_back(box(id)->itemText(i).toStdString());
        return out;
    }
    // A user picking an entry of a list (the toolkit tells the bar as it does for a click).
    void pick(int id, int index)
    {
        box(id)->setCurrentIndex(index);
        emit box(id)->activated(index);
        QApplication::processEvents();
    }
    // A user typing over the field of a list and moving on.
    void type(int id, const char* what)
    {
        QLineEdit* edit = box(id)->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, what);
        frame()->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_KILLFOCUS), 0);
    }
    void click(int id)
    {
        qobject_cast<QAbstractButton*>(control(id)->m_hWnd)->click();
        QApplication::processEvents();
    }
    CString setupPath() const { return frame()->GetMeasSetupPath(frame()->GetMeasSetupName()); }
    // The settings as they stand become the stored setup: nothing is changed after that.
    void storeCurrent()
    {
        ASSERT_TRUE(frame()->WriteMeasSetupFile(setupPath()));
        frame()->UpdateSetupModified();
        ASSERT_FALSE(document()->IsSetupModified());
    }
    fs::path filters() const { return fs::path(app->GetSetupsFolder().str()) / "Filters"; }

    // The bar's label with this text (its lists' labels have no id a user would know).
    QLabel* label(const char* text) const
    {
        for (QLabel* l : frame()->GetMeasureBar()->GetDockWidget()->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(text))
                return l;
        return nullptr;
    }
    // Which of the stimulus-bound lists (with their labels) the bar shows: order, MLS type,
    // averages, pre-sends.
    std::vector<bool> sequenceListsShown() const
    {
        std::vector<bool> shown;
        for (const auto& [id, name] : {std::pair{1005, "Order:"}, std::pair{1003, "MLS:"},
                                       std::pair{1002, "Averages:"}, std::pair{1010, "Pre-sends:"}}) {
            QLabel* l = label(name);
            EXPECT_NE(l, nullptr) << name;
            EXPECT_EQ(l && !l->isHidden(), !box(id)->isHidden()) << name << " and its list go together";
            shown.push_back(!box(id)->isHidden());
        }
        return shown;
    }
    // How much of the list's text the field leaves out, in pixels (0 when it shows it whole):
    // the text against the part of the box the style leaves for it beside the arrow, and, for a
    // field one types into, the line edit's own margins.
    int textCutBy(int id) const
    {
        QComboBox* b = box(id);
        QStyleOptionComboBox option;
        option.initFrom(b);
        option.editable = b->isEditable();
        option.frame = b->hasFrame();
        const QRect field = b->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, b);
        const int needed = b->fontMetrics().horizontalAdvance(b->currentText()) + (b->isEditable() ? 4 : 0);
        return std::max(0, needed - field.width());
    }
    // The settings sheet's stimulus chosen as a user picks it on the open Imp/Freq Res page.
    void chooseStimulus(int index)
    {
        CMeasSheet* sheet = frame()->GetMeasSheet();
        static_cast<CComboBox*>(sheet->m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_STIMULUS))->SetCurSel(index);
        sheet->m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_STIMULUS, CBN_SELCHANGE), 0);
        QApplication::processEvents();
    }
};

}  // namespace

// Filters/ holds a.emp, b.emp and x.txt; a setup chooses b with pre-emphasis on: the list offers
// a and b, shows b, and the switches show the setup's. Picking a is what the next store writes,
// and the setup counts as changed until then.
TEST_F(MeasureBarTest, TheEmphasisListOffersTheFiltersFolderAndAPickIsStored)
{
    ASSERT_TRUE(start());
    // The channels and Fs fields name where they are chosen: they are never blank.
    EXPECT_EQ(text(1028), "Not used, see Measurement->Settings");
    EXPECT_EQ(text(1007), "Not used, see Measurement->Settings...");
    writeFile(filters() / "a.emp", "1\n");
    writeFile(filters() / "b.emp", "1\n");
    writeFile(filters() / "x.txt", "1\n");
    std::ostringstream os;
    ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
    std::string setup = withValue(os.str(), "MLS_Emphasis_File", "b");
    setup = withValue(setup, "MLS_PreEmphasis", "1");
    setup = withValue(setup, "MLS_DeEmphasis", "0");
    writeFile(frame()->GetMeasSetupPath("Emphasis B").str(), setup);
    frame()->LoadMeasSetupByName("Emphasis B", false, false);

    EXPECT_EQ(entries(1029), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(text(1029), "b");
    EXPECT_EQ(static_cast<CButton*>(control(1013))->GetCheck(), 1);
    EXPECT_EQ(static_cast<CButton*>(control(1014))->GetCheck(), 0);
    EXPECT_EQ(frame()->GetFilterFilePath(), app->GetSetupsFolder() + "Filters/b.emp");
    storeCurrent();

    pick(1029, 0);
    EXPECT_EQ(CMeasBarSettings::Instance().emphasisFile, "a");
    EXPECT_EQ(frame()->GetFilterFilePath(), app->GetSetupsFolder() + "Filters/a.emp");
    EXPECT_TRUE(document()->IsSetupModified()) << "a filter picked in the bar changes the setup";
    const fs::path stored = frame()->GetMeasSetupPath("Emphasis A").str();
    ASSERT_TRUE(frame()->WriteMeasSetupFile(stored.c_str()));
    EXPECT_NE(readAll(stored).find("[MLS_Emphasis_File]\ta\n[MLS_NrOfPreMLS]"), std::string::npos);
    EXPECT_NE(readAll(stored).find("[MLS_DeEmphasis]\t0\n[MLS_PreEmphasis]\t1\n"), std::string::npos);

    // 32779 writes the same setup to the file the user names, switches as the bar shows them.
    click(1014);
    const fs::path chosen = fs::path(app->GetSetupsFolder().str()) / "chosen.tvm";
    prompts.queueFile({IDOK, {CString(chosen.c_str())}, 1});
    frame()->SendMessage(WM_COMMAND, 32779, 0);
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_FALSE(prompts.askedFiles()[0].open);
    EXPECT_EQ(prompts.askedFiles()[0].title, "Save setup");
    EXPECT_EQ(prompts.askedFiles()[0].filter, "Tavelo setup files(*.tvm)|*.tvm||");
    const std::string bytes = readAll(chosen);
    EXPECT_NE(bytes.find("[MLS_DeEmphasis]\t1\n[MLS_PreEmphasis]\t1\n"), std::string::npos);
    EXPECT_NE(bytes.find("[MLS_Emphasis_File]\ta\n"), std::string::npos);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// Each way the measurement settings change marks the setup changed (" *" in the titles); the
// change undone, or the setup stored, clears it again.
TEST_F(MeasureBarTest, EveryChangeOfTheMeasurementSettingsMarksTheSetupChanged)
{
    ASSERT_TRUE(start());
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const std::vector<Change> changes = {
        {"pre-sends", [&] { pick(1010, 3); }, [&] { pick(1010, 0); }},
        {"sequence", [&] { pick(1003, 1); }, [&] { pick(1003, 0); }},
        {"averages chosen", [&] { pick(1002, 1); }, [&] { pick(1002, 2); }},
        {"averages typed", [&] { type(1002, "7"); }, [&] { type(1002, "4"); }},
        {"pre-emphasis", [&] { click(1013); }, [&] { click(1013); }},
        {"de-emphasis", [&] { click(1014); }, [&] { click(1014); }},
    };
    ASSERT_EQ(text(1002), "4") << "the shipped setup's averages";
    storeCurrent();
    for (const Change& c : changes) {
        c.make();
        EXPECT_TRUE(document()->IsSetupModified()) << c.what;
        c.undo();
        EXPECT_FALSE(document()->IsSetupModified()) << c.what << " undone";
    }

    // The sheet stored with another duration; then a change no one has compared yet is seen by
    // whichever of F8, Ctrl+D and F9 comes next.
    ASSERT_TRUE(frame()->ApplyMeasSheet());
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_TRUE(sheet->IsOpen());
    sheet->Values().general.strTotalDuration = "5";
    sheet->ShowStoredValues();
    ASSERT_TRUE(frame()->ApplyMeasSheet());
    EXPECT_TRUE(document()->IsSetupModified()) << "the sheet stored";
    sheet->OnClose();
    storeCurrent();
    const struct {
        unsigned command;
        int dialog;
    } commands[] = {{32781, CSoundCardSetup::kSettingsDialog}, {32789, 248}, {32882, 205}};
    for (const auto& c : commands) {
        document()->SetSetupModified(false);
        sheet->Values().general.strTotalDuration = "7";
        script.on(c.dialog).press(IDOK);
        frame()->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_TRUE(document()->IsSetupModified()) << c.command;
        sheet->Values().general.strTotalDuration = "5";
        frame()->UpdateSetupModified();
    }
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

// The first start loads the shipped setup, written on no particular machine (other devices,
// screen and file names): it stands unchanged until the user changes a value, and a value changed
// back (total duration 3, 7, 3 s in the settings sheet) leaves it unmarked again.
TEST_F(MeasureBarTest, AFirstStartIsUnchangedUntilAValueDiffersFromTheStoredSetup)
{
    ASSERT_TRUE(start());
    const auto title = [&] { return frame()->GetMainWindow()->windowTitle().toStdString(); };
    // Measurement > Settings opens the sheet; the same command closes it, which stores it.
    const auto sheetWithDuration = [&](const char* seconds) {
        frame()->SendMessage(WM_COMMAND, 33158, 0);
        CMeasSheet* sheet = frame()->GetMeasSheet();
        ASSERT_TRUE(sheet->IsOpen());
        if (seconds)
            sheet->m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_TOTAL_DURATION, seconds);
        frame()->SendMessage(WM_COMMAND, 33158, 0);
        ASSERT_FALSE(sheet->IsOpen());
    };
    EXPECT_EQ(title(), "Tavelo - Sound Cards_Default");
    sheetWithDuration(nullptr);
    EXPECT_EQ(title(), "Tavelo - Sound Cards_Default") << "stored with nothing changed";
    sheetWithDuration("7");
    EXPECT_EQ(title(), "Tavelo - Sound Cards_Default *");
    sheetWithDuration("3");
    EXPECT_EQ(title(), "Tavelo - Sound Cards_Default") << "changed back";
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    // The setup file still holds what the shipped one set.
    EXPECT_NE(readAll(setupPath().str()).find("[MeasSettingsImpRes_strTotalDuration]\t3\n"), std::string::npos);
    EXPECT_NE(readAll(setupPath().str()).find("[MainSampRate]\t48000\n"), std::string::npos);
}

// Averages 2 typed in the bar: the run measures with 2, a store writes 2, and the setup loaded
// after a new start shows 2 again.
TEST_F(MeasureBarTest, AveragesTypedInTheBarAreMeasuredStoredAndLoadedAgain)
{
    ASSERT_TRUE(start());
    chooseMls();
    frame()->ShowSheetValuesInMeasureBar();
    ASSERT_EQ(text(1002), "4");
    QLineEdit* edit = box(1002)->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "2");
    // F2 straight after typing, the field still holding the focus.
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelInfo(0).averages, 2);
    EXPECT_EQ(text(1002), "2");
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Two averages")));
    EXPECT_NE(readAll(frame()->GetMeasSetupPath("Two averages").str()).find("[MainAvgNo]\t2\n"), std::string::npos);

    app.reset();
    ASSERT_TRUE(start());
    type(1002, "8");
    frame()->LoadMeasSetupByName("Two averages", false, false);
    EXPECT_EQ(text(1002), "2");
    EXPECT_EQ(frame()->GetMeasSheet()->Values().mls.averages, "2");
}

// The bar shows the MLS page's order, sequence type, averages and pre-sends with their labels
// whatever the stimulus: they showed only while an MLS was chosen, and a sweep's bar left all four
// out. With the shipped single-sweep setup they hold the MLS page's values (averages 4 where the
// sweep measures once, order 14, sequence A). Every field shows its text whole, in two rows that a
// main window of 1,600 px holds, and choosing a stimulus in the open sheet leaves the bar as it
// is; only the enabling of the controls switches them off and on.
TEST_F(MeasureBarTest, TheBarShowsTheMlsListsForEveryStimulusWithTheirTextsWhole)
{
    ASSERT_TRUE(start());
    QMainWindow* main = frame()->GetMainWindow();
    main->showNormal();
    main->resize(1600, 1000);
    QApplication::processEvents();
    ASSERT_EQ(frame()->GetMeasSheet()->Values().general.stimulusType, 0) << "the shipped setup: one sweep";
    QDockWidget* dock = frame()->GetMeasureBar()->GetDockWidget();
    ASSERT_TRUE(frame()->GetMeasureBar()->IsBarVisible());
    ASSERT_FALSE(dock->isFloating());
    EXPECT_EQ(sequenceListsShown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(text(1002), "4");
    EXPECT_EQ(text(1002), frame()->GetMeasSheet()->Values().mls.averages.str());
    EXPECT_EQ(text(1005), frame()->GetMeasSheet()->Values().mls.order.str());
    EXPECT_EQ(text(1003), "A");
    EXPECT_EQ(text(1028), "Not used, see Measurement->Settings");
    EXPECT_EQ(text(1007), "Not used, see Measurement->Settings...");
    // Each field whole and inside the bar, and the bar inside the main window.
    const auto checkFields = [&](const std::string& when) {
        EXPECT_LE(dock->mapTo(main, QPoint(dock->width(), 0)).x(), main->width()) << when;
        for (int id : {1028, 1007, 1005, 1003, 1002, 1010, 1029}) {
            EXPECT_FALSE(box(id)->isHidden()) << when << ": " << id;
            if (id != 1029) {
                EXPECT_EQ(textCutBy(id), 0) << when << ": " << id << " shows \"" << box(id)->currentText().toStdString()
                                            << "\" cut off";
            }
            EXPECT_LE(box(id)->mapTo(dock, QPoint(box(id)->width(), 0)).x(), dock->width()) << when << ": " << id;
        }
    };
    checkFields("the shipped setup");
    const int width = dock->width();
    const int height = dock->height();

    ASSERT_TRUE(frame()->ExecuteCommand(33158));   // Measurement > Settings
    ASSERT_TRUE(frame()->GetMeasSheet()->IsOpen());
    const struct {
        const char* stimulus;
        int index;
    } cases[] = {{"MLS", 2}, {"multiple sweeps", 1}, {"external source", 3}, {"pink noise", 5}, {"white noise", 6}};
    for (const auto& c : cases) {
        chooseStimulus(c.index);
        EXPECT_EQ(sequenceListsShown(), (std::vector<bool>{true, true, true, true})) << c.stimulus;
        checkFields(c.stimulus);
        EXPECT_EQ(dock->width(), width) << c.stimulus;
        EXPECT_EQ(dock->height(), height) << c.stimulus;
    }
    // The advanced mode with a sweep, and the sheet closed on it.
    CMeasSheet* sheet = frame()->GetMeasSheet();
    sheet->GetModeCombo()->SetCurSel(3);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
    chooseStimulus(0);
    EXPECT_EQ(sequenceListsShown(), (std::vector<bool>{true, true, true, true})) << "the advanced mode, a sweep";
    qobject_cast<QAbstractButton*>(sheet->m_pageGeneral.GetDlgItem(IDOK)->m_hWnd)->click();
    QApplication::processEvents();
    ASSERT_FALSE(sheet->IsOpen());
    EXPECT_EQ(sheet->GetSignalType(), 0);
    EXPECT_EQ(sequenceListsShown(), (std::vector<bool>{true, true, true, true})) << "the sheet closed";
    checkFields("the sheet closed");
    EXPECT_EQ(dock->width(), width);

    // A run switches the lists off and on again (the correction and emphasis controls stay as
    // the settings leave them); they stay shown throughout.
    frame()->EnableMeasureBarControls(false);
    for (int id : {1005, 1003, 1002, 1010})
        EXPECT_FALSE(box(id)->isEnabled()) << id;
    EXPECT_EQ(sequenceListsShown(), (std::vector<bool>{true, true, true, true})) << "disabled";
    frame()->EnableMeasureBarControls(true);
    for (int id : {1005, 1003, 1002, 1010})
        EXPECT_TRUE(box(id)->isEnabled()) << id;
    // The sheet's own notes on the external source and on the MLS's reference are all it says.
    for (const MessageBoxRequest& r : prompts.asked())
        if (r.text.Find("You have selected external stimulus.") != 0 && r.text.Find("You have selected MLS") != 0)
            ADD_FAILURE() << "asked: " << r.text.str();
}

// With the settings sheet open, the bar's averages and the sheet are one value. An MLS chosen in
// the simple mode, Averages 2 in the bar left the sheet's total duration at 3 s, and closing the
// sheet brought the bar back to the 1 average those 3 s give; a duration typed in the sheet did
// not reach the bar. Now the duration becomes (2 + 1) MLS sequences, a duration typed shows its
// averages in the bar, and closing the sheet keeps them. The sequence of the decay time (1 s at
// 48 kHz): order 16, L = 65535 / 48000 s; a total duration T gives round(T / L) - 1 averages.
TEST_F(MeasureBarTest, TheOpenSheetAndTheBarShowOneMlsValue)
{
    ASSERT_TRUE(start());
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_TRUE(frame()->ExecuteCommand(33158));   // Measurement > Settings
    ASSERT_TRUE(sheet->IsOpen());
    ASSERT_EQ(sheet->GetMeasurementMode(), 2);
    chooseStimulus(2);   // MLS
    const double fs = sheet->GetSamplingRate();
    ASSERT_GT(fs, 32768.0);
    ASSERT_LE(fs, 65536.0);
    const double L = 65535.0 / fs;
    auto* duration = static_cast<CComboBox*>(sheet->m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_TOTAL_DURATION));
    const auto averagesOf = [&](const std::string& seconds) { return std::llround(std::stod(seconds) / L) - 1; };

    type(1002, "2");
    EXPECT_EQ(averagesOf(duration->GetWindowText().str()), 2) << duration->GetWindowText().str();
    EXPECT_GE(std::stod(duration->GetWindowText().str()), 2.0) << "two decay times at least";

    // A duration typed in the sheet: 7 s are 5 sequences, 4 averages.
    QLineEdit* edit = qobject_cast<QComboBox*>(duration->m_hWnd)->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "7");
    QApplication::processEvents();
    EXPECT_EQ(text(1002), "4");

    // Back to 2 in the bar, then the sheet closed: both keep 2.
    type(1002, "2");
    const std::string twoAverages = duration->GetWindowText().str();
    EXPECT_EQ(averagesOf(twoAverages), 2) << twoAverages;
    qobject_cast<QAbstractButton*>(sheet->m_pageGeneral.GetDlgItem(IDOK)->m_hWnd)->click();
    QApplication::processEvents();
    ASSERT_FALSE(sheet->IsOpen());
    EXPECT_EQ(text(1002), "2");
    EXPECT_EQ(sheet->Values().mls.averages, "2");
    EXPECT_EQ(sheet->Values().general.strTotalDuration.str(), twoAverages);

    // The advanced mode shows the MLS page: its averages and the bar's are one too.
    ASSERT_TRUE(frame()->ExecuteCommand(33158));
    sheet->GetModeCombo()->SetCurSel(3);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
    QApplication::processEvents();
    ASSERT_GE(sheet->GetPageIndex(&sheet->m_pageMLS), 0);
    sheet->SetActivePage(&sheet->m_pageMLS);
    QApplication::processEvents();
    auto* pageAverages = qobject_cast<QComboBox*>(sheet->m_pageMLS.GetDlgItem(CMeasMLS::IDC_AVERAGES)->m_hWnd);
    type(1002, "16");
    EXPECT_EQ(pageAverages->currentText().toStdString(), "16");
    pageAverages->lineEdit()->selectAll();
    QTest::keyClicks(pageAverages->lineEdit(), "32");
    QApplication::processEvents();
    EXPECT_EQ(text(1002), "32");
    qobject_cast<QAbstractButton*>(sheet->m_pageMLS.GetDlgItem(IDOK)->m_hWnd)->click();
    QApplication::processEvents();
    ASSERT_FALSE(sheet->IsOpen());
    EXPECT_EQ(text(1002), "32");
    EXPECT_EQ(sheet->Values().mls.averages, "32");
    for (const MessageBoxRequest& r : prompts.asked())
        if (r.text.Find("You have selected MLS") != 0)
            ADD_FAILURE() << "asked: " << r.text.str();
}

// Pictures for tools/screenshot_settings_act_frame.sh (TAVELO_SCREENSHOT_DIR under Xvfb): the first
// start, the bar's emphasis list opened, and the " *" of a changed setup.
TEST_F(MeasureBarTest, Screenshot)
{
    if (!std::getenv("TAVELO_SCREENSHOT_DIR"))
        GTEST_SKIP() << "pictures only under tools/screenshot_settings_act_frame.sh";
    ASSERT_TRUE(start());
    grabScreen("first_start.png");
    writeFile(filters() / "Speech.emp", "1\n");
    writeFile(filters() / "Pink noise.emp", "1\n");
    frame()->FillEmphasisFilterCombo();
    frame()->ShowControlBar(frame()->GetMeasureBar(), true, false);
    storeCurrent();
    box(1029)->showPopup();
    grabScreen("bar_emphasis_list.png");
    box(1029)->hidePopup();
    pick(1029, 1);
    EXPECT_TRUE(document()->IsSetupModified());
    grabScreen("setup_changed.png");
}

// Pictures for tools/screenshot_settings_act_frame.sh: the bar as the shipped single-sweep setup
// shows it (alone and on a screen of 1,600 x 1,000 filled by the main window), and with an MLS
// chosen in the settings sheet.
TEST_F(MeasureBarTest, StimulusScreenshots)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir)
        GTEST_SKIP() << "pictures only under tools/screenshot_settings_act_frame.sh";
    ASSERT_TRUE(start());
    QMainWindow* main = frame()->GetMainWindow();
    main->showNormal();
    main->setGeometry(0, 0, 1600, 1000);
    QDockWidget* dock = frame()->GetMeasureBar()->GetDockWidget();
    grabScreen("measure_bar_single_sweep_screen.png");
    EXPECT_TRUE(dock->grab().save(QString::fromUtf8(dir) + "/measure_bar_single_sweep.png"));
    ASSERT_TRUE(frame()->ExecuteCommand(33158));   // Measurement > Settings
    chooseStimulus(2);                              // MLS
    grabScreen("measure_bar_mls_screen.png");
    EXPECT_TRUE(dock->grab().save(QString::fromUtf8(dir) + "/measure_bar_mls.png"));
}

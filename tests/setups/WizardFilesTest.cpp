// The wizard's section of a measurement setup and its language files, against texts written out
// by hand from the file layout (keys, order, values).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileBytes.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasWizard.h"
#include "setups/CWizardStepDlg.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// There are three step records. Each starts with SettingsCount 10, which is the count of its ten
// keys including itself. The titles and texts are placeholders that the language files replace.
// The first step uses Stretch and modal 1, and the third has its EnabledFlag at 0.
constexpr const char* kSection =
    "[Guides_EnabledFlag]\t1\n"
    "[Guides_Count]\t3\n"
    "[Guide_SettingsCount]\t10\n[Guide_MeasurementsCount]\t1\n[Guide_EnabledFlag]\t1\n[Guide_AfterNext]\t1\n"
    "[Guide_Title]\t<Untitled>\n[Guide_Text]\t<No text>\n[Guide_Picture]\troom.png\n[Guide_PictureMode]\tStretch\n"
    "[Guide_ShowAsModal]\t1\n[Guide_HelpID]\tIDH_Levels\n"
    "[Guide_SettingsCount]\t10\n[Guide_MeasurementsCount]\t2\n[Guide_EnabledFlag]\t1\n[Guide_AfterNext]\t0\n"
    "[Guide_Title]\t<Untitled>\n[Guide_Text]\t<No text>\n[Guide_Picture]\t\n[Guide_PictureMode]\tCenter\n"
    "[Guide_ShowAsModal]\t0\n[Guide_HelpID]\t\n"
    "[Guide_SettingsCount]\t10\n[Guide_MeasurementsCount]\t1\n[Guide_EnabledFlag]\t0\n[Guide_AfterNext]\t2\n"
    "[Guide_Title]\t<Untitled>\n[Guide_Text]\t<No text>\n[Guide_Picture]\t\n[Guide_PictureMode]\tCenter\n"
    "[Guide_ShowAsModal]\t0\n[Guide_HelpID]\t\n";

// Two entries per step, a title and a text. The first text runs over two lines, and the second
// line belongs to the same Guide_Text.
constexpr const char* kEnglish =
    "[Total_Steps]\t3\n[Individual_Settings]\t2\n"
    "[Guide_Title]\tConnect\n[Guide_Text]\tPlug the microphone in.\nThen press 'Next'.\n"
    "[Guide_Title]\tMeasure\n[Guide_Text]\tTwo measurements follow.\n"
    "[Guide_Title]\tDone\n[Guide_Text]\tThank you.\n";
// Same layout as the English file, so both languages cover the same three steps.
constexpr const char* kGerman =
    "[Total_Steps]\t3\n[Individual_Settings]\t2\n"
    "[Guide_Title]\tAnschliessen\n[Guide_Text]\tMikrofon anschliessen.\n"
    "[Guide_Title]\tMessen\n[Guide_Text]\tZwei Messungen folgen.\n"
    "[Guide_Title]\tFertig\n[Guide_Text]\tDanke.\n";

class WizardFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "wizard" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "WizardSteps");
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
    }
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }

    fs::path steps() const { return root / "WizardSteps"; }
    // Language files are named <setup>_<language>.txt in WizardSteps.
    void writeLanguages()
    {
        writeAll(steps() / "Room_en - English.txt", kEnglish);
        writeAll(steps() / "Room_de - German.txt", kGerman);
    }
    ::WizardFiles files(const char* name = "Room", bool ensure = true) const
    {
        ::WizardFiles f;
        f.setupName = name;
        f.ensureFiles = ensure;
        return f;
    }
    bool read(CMeasWizard& w, const std::string& section, const char* name = "Room", bool ensure = true)
    {
        std::istringstream is(section);
        return w.Read(is, files(name, ensure));
    }
    // Write must succeed. The section text is returned, and the language files are written to disk
    // as a side effect.
    std::string write(CMeasWizard& w, const char* name = "Room")
    {
        std::ostringstream os;
        EXPECT_TRUE(w.Write(os, files(name)));
        return os.str();
    }

    fs::path root;
    QueuedPrompts prompts;
};

// Each LF is replaced with the given end, so "a\nb" with "\r\r\n" becomes "a\r\r\nb".
std::string crlf(const std::string& s, const char* end)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

TEST_F(WizardFileTest, SectionAndLanguageFilesRoundTripByteForByte)
{
    writeLanguages();
    CMeasWizard w;
    ASSERT_TRUE(read(w, kSection));
    ASSERT_EQ(w.GetSteps().size(), 3u);
    EXPECT_TRUE(w.IsEnabled());
    // The first step's languages: its record's own, then the files' in folder order.
    EXPECT_EQ(w.GetLanguages(), (std::vector<CString>{"en - English", "de - German"}));
    const CWizardStepDlg& first = *w.GetSteps()[0];
    // PictureMode "Stretch" reads as 0, and ShowAsModal 1 reads as m_bLockProgram 1.
    EXPECT_EQ(first.m_nPictureMode, 0);
    EXPECT_EQ(first.m_bLockProgram, 1);
    EXPECT_EQ(first.m_strHelpRef, "IDH_Levels");
    EXPECT_EQ(first.GetTitle("de - German"), "Anschliessen");
    // The two text lines are joined with CR LF in memory.
    EXPECT_EQ(first.GetText("en - English"), "Plug the microphone in.\r\nThen press 'Next'.");
    EXPECT_EQ(w.GetSteps()[1]->m_nAfterNext, 0);
    EXPECT_EQ(w.GetSteps()[1]->m_nMeasRequired, 2);
    EXPECT_EQ(w.GetShownSteps().size(), 2u);   // the third is not shown

    // The files are removed first, so the checks below see only what Write produced.
    fs::remove(steps() / "Room_en - English.txt");
    fs::remove(steps() / "Room_de - German.txt");
    EXPECT_EQ(write(w), kSection);
    EXPECT_EQ(readAll(steps() / "Room_en - English.txt"), kEnglish);
    EXPECT_EQ(readAll(steps() / "Room_de - German.txt"), kGerman);

    // A second read takes the rewritten files, so the round trip is checked from Write's own
    // output.
    CMeasWizard again;
    ASSERT_TRUE(read(again, kSection));
    EXPECT_EQ(write(again), kSection);
    EXPECT_EQ(readAll(steps() / "Room_en - English.txt"), kEnglish);
}

TEST_F(WizardFileTest, CrLfAndCrCrLfReadAsLf)
{
    // Both line ends read back to the same values, and writing always produces plain LF.
    for (const char* end : {"\r\n", "\r\r\n"}) {
        writeAll(steps() / "Room_en - English.txt", crlf(kEnglish, end));
        writeAll(steps() / "Room_de - German.txt", crlf(kGerman, end));
        CMeasWizard w;
        ASSERT_TRUE(read(w, crlf(kSection, end))) << end;
        ASSERT_EQ(w.GetSteps().size(), 3u);
        EXPECT_EQ(w.GetSteps()[0]->GetText("en - English"), "Plug the microphone in.\r\nThen press 'Next'.");
        EXPECT_EQ(w.GetSteps()[0]->m_strHelpRef, "IDH_Levels");
        EXPECT_EQ(write(w), kSection);
        EXPECT_EQ(readAll(steps() / "Room_en - English.txt"), kEnglish);
    }
}

TEST_F(WizardFileTest, RecordsWithLanguageTriplesAndFilesWithMoreEntries)
{
    // Count 16: six values, two triples; the one with an empty language is dropped.
    const std::string section =
        "[Guides_EnabledFlag]\t0\n[Guides_Count]\t1\n"
        "[Guide_SettingsCount]\t16\n[Guide_MeasurementsCount]\t1\n[Guide_EnabledFlag]\t1\n[Guide_AfterNext]\t1\n"
        "[Guide_Title]\tt\n[Guide_Text]\tx\n[Guide_Picture]\t\n[Guide_PictureMode]\tCenter\n"
        "[Guide_ShowAsModal]\t0\n[Guide_HelpID]\t\n"
        "[Guide_Language]\tfr - French\n[Guide_Title]\tBonjour\n[Guide_Text]\tUn\ndeux\n"
        "[Guide_Language]\t\n[Guide_Title]\tlost\n[Guide_Text]\tlost\n";
    CMeasWizard w;
    // There are no language files in this test, so ensure is false to avoid the missing-files
    // prompt.
    ASSERT_TRUE(read(w, section, "Room", false));
    ASSERT_EQ(w.GetSteps().size(), 1u);
    // Only the triple with a language survives; the one with an empty language is dropped.
    EXPECT_EQ(w.GetSteps()[0]->m_languages, (std::vector<CString>{"fr - French"}));
    EXPECT_EQ(w.GetSteps()[0]->GetText("fr - French"), "Un\r\ndeux");

    // A language file with five entries over three steps adds two; a huge total adds steps only
    // for the entries it holds.
    std::string five = "[Total_Steps]\t5\n[Individual_Settings]\t2\n";
    std::string huge = "[Total_Steps]\t2147483647\n[Individual_Settings]\t2\n";
    for (int i = 1; i <= 5; ++i) {
        five += "[Guide_Title]\tT" + std::to_string(i) + "\n[Guide_Text]\tX\n";
        huge += "[Guide_Title]\tT" + std::to_string(i) + "\n[Guide_Text]\tX\n";
    }
    for (const std::string& file : {five, huge}) {
        writeAll(steps() / "Room_en - English.txt", file);
        CMeasWizard v;
        // The section gives three steps and the file's two extra entries add steps 4 and 5. Those
        // two take NextImmediately, because no record sets their AfterNext.
        ASSERT_TRUE(read(v, kSection));
        ASSERT_EQ(v.GetSteps().size(), 5u);
        EXPECT_EQ(v.GetSteps()[4]->GetTitle("en - English"), "T5");
        EXPECT_EQ(v.GetSteps()[4]->m_nAfterNext, CWizardStepDlg::NextImmediately);
    }
}

TEST_F(WizardFileTest, MissingFilesAndCorruptSectionsAreReported)
{
    CMeasWizard w;
    prompts.queue(IDOK);
    EXPECT_TRUE(read(w, kSection));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    // rfind with position 0 only matches at the start, so this is a prefix check.
    EXPECT_EQ(prompts.asked()[0].text.str().rfind("This setup depends on external text files located in the WizardSteps\\ "
                                                  "subfolder.\nThese files could not be found.",
                                                  0),
              0u);
    // With ensure on and no files, the steps are dropped after the single prompt, which the queued
    // IDOK answers.
    EXPECT_TRUE(w.GetSteps().empty());

    // Without the setup's word that files must exist the placeholders stay.
    CMeasWizard placeholders;
    EXPECT_TRUE(read(placeholders, kSection, "Room", false));
    ASSERT_EQ(placeholders.GetSteps().size(), 3u);
    // The placeholder title from the section is kept.
    EXPECT_EQ(placeholders.GetSteps()[0]->GetTitle("en - English"), "<Untitled>");

    prompts.clear();
    prompts.queue(IDOK);
    CMeasWizard corrupt;
    // A Guides_Count that is not a number fails the read and brings the error prompt. The wizard
    // stays disabled even though the section's enabled flag is 1.
    EXPECT_FALSE(read(corrupt, "[Guides_EnabledFlag]\t1\n[Guides_Count]\tx\n[Guide_SettingsCount]\t10\n"));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "There was an error reading the measurement information guides.\nThe postprocessing file may be corrupt.");
    EXPECT_FALSE(corrupt.IsEnabled());
}

TEST_F(WizardFileTest, OnlyTheSetupsOwnLanguageFilesAreTakenAndKept)
{
    writeLanguages();
    writeAll(steps() / "Room_Large_de - German.txt", kGerman);   // another setup's file
    writeAll(steps() / "Room_pt_BR.txt", kGerman);               // no language of "Room"
    // For "Room", the other files leave "Large_de - German" and "pt_BR", both with an underscore,
    // so neither is taken. The result lists German before English.
    EXPECT_EQ(CMeasWizard::LanguageFilesOf("Room", false), (std::vector<CString>{"de - German", "en - English"}));
    EXPECT_EQ(CMeasWizard::LanguageFilesOf("Room_Large", false), (std::vector<CString>{"de - German"}));

    // A language the wizard dropped loses its file, so the next read does not bring it back.
    CMeasWizard w;
    ASSERT_TRUE(read(w, kSection));
    // German is dropped, so the next Write deletes Room_de - German.txt and leaves the Room_Large
    // file alone.
    w.SetLanguages({"en - English"});
    write(w);
    EXPECT_FALSE(fs::exists(steps() / "Room_de - German.txt"));
    EXPECT_TRUE(fs::exists(steps() / "Room_Large_de - German.txt"));
    CMeasWizard back;
    ASSERT_TRUE(read(back, kSection));
    EXPECT_EQ(back.GetLanguages(), (std::vector<CString>{"en - English"}));
}

TEST_F(WizardFileTest, LanguageNamesThatCannotBeFileNamesAreRefused)
{
    // A tab is refused as well, with the same text, even though the text does not list it.
    for (const char* bad : {"pt_BR", "../x", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb"})
        EXPECT_EQ(CMeasWizard::CheckLanguageName(bad),
                  "A language name cannot contain any of these characters: _ / \\ : * ? \" < > |")
            << bad;
    // Spaces, parentheses and non-ASCII letters are all accepted.
    for (const char* good : {"en - English", "Klingon (custom)", "pt - Português"})
        EXPECT_TRUE(CMeasWizard::CheckLanguageName(good).IsEmpty()) << good;
}

TEST_F(WizardFileTest, AFailedLanguageFileMakesTheWriteFail)
{
    writeLanguages();
    CMeasWizard w;
    ASSERT_TRUE(read(w, kSection));
    // A language file that cannot be replaced (a folder stands in its place).
    fs::remove(steps() / "Room_de - German.txt");
    // A folder with a child now sits at the file's path, so the German file cannot be written
    // there.
    fs::create_directories(steps() / "Room_de - German.txt" / "x");
    std::ostringstream os;
    EXPECT_FALSE(w.Write(os, files()));
    // Even though the write as a whole failed, the English file is still written with its expected
    // content.
    EXPECT_EQ(readAll(steps() / "Room_en - English.txt"), kEnglish);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The HTML export of all wizards against pages made by tools/wizard_html_reference.py from the
// export's rules, and read back by libxml2's HTML parser.
#include <gtest/gtest.h>

#include <libxml/HTMLparser.h>

#include <filesystem>

#include "FileBytes.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasWizard.h"
#include "setups/CWizardStepDlg.h"
#include "setups/ConvertWizardsToHtml.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// kData holds the setups copied into each test's scratch folder and the pages the export must
// match. kTemplates reaches the res/wizard-templates folder two levels above the test data
// directory.
const fs::path kData = fs::path(TAVELO_TEST_DATA) / "wizard";
const fs::path kTemplates = fs::path(TAVELO_TEST_DATA) / ".." / ".." / "res" / "wizard-templates";

// A file-level counter, because xmlSetGenericErrorFunc takes a plain function with no place for
// per-call state. countProblem ignores its context and message and adds one per report.
int g_problems = 0;
void countProblem(void*, const char*, ...) { ++g_problems; }

// Errors and warnings libxml2's HTML parser reports for the page.
int parseProblems(const std::string& page)
{
    int& problems = g_problems;
    // Reset before every parse, so a count never carries over from the previous page.
    problems = 0;
    // The counter is routed in for this one parse only. Resetting the handler afterwards keeps
    // later libxml2 use from counting.
    xmlSetGenericErrorFunc(nullptr, countProblem);
    // HTML_PARSE_NONET stops the parser from fetching anything. "page.html" only labels its
    // messages.
    htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), "page.html", "UTF-8", HTML_PARSE_NONET);
    const bool read = doc != nullptr;
    if (doc)
        xmlFreeDoc(doc);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    // -1 marks a page the parser could not read at all. The later checks for 0 therefore fail on
    // unreadable pages as well as on pages with errors.
    return read ? problems : -1;
}

class WizardHtml : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder named after itself, wiped and recreated, so files left by an
        // earlier run cannot satisfy an exists check.
        scratch = fs::path(TAVELO_TEST_SCRATCH) / "wizardhtml" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // The setups are copied, so a test that adds setup files never changes the test data.
        fs::copy(kData / "setups", scratch / "setups", fs::copy_options::recursive);
        // The trailing "/" is part of the root the provider returns. TearDown clears the provider
        // again.
        StoredPath::SetSetupsRootProvider([this] { return (scratch / "setups").string() + "/"; });
    }
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }

    fs::path scratch;
    QueuedPrompts prompts;
};

TEST_F(WizardHtml, PagesEqualTheReferenceAndParseCleanly)
{
    // Mismatched tags must count above 0. Otherwise every later check for 0 could pass without the
    // parser reporting anything.
    ASSERT_GT(parseProblems("<html><body><p><b>x</p></i></body></html>"), 0);   // the parser does complain
    const fs::path out = scratch / "site" / "html";
    ConvertWizardsToHtml(kTemplates.c_str(), CString(out.string() + "/"), "logo.png", "help/");
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    int pages = 0;
    // Each expected page must exist in the output, match byte for byte and parse without problems.
    for (const auto& entry : fs::directory_iterator(kData / "expected")) {
        const fs::path written = out / entry.path().filename();
        ASSERT_TRUE(fs::exists(written)) << written;
        const std::string page = readAll(written);
        EXPECT_EQ(page, readAll(entry.path())) << entry.path().filename();
        EXPECT_EQ(parseProblems(page), 0) << entry.path().filename();
        ++pages;
    }
    EXPECT_EQ(pages, 6);
    // Exactly those pages, and the pictures by their names alone: nothing beside the site.
    int files = 0;
    // Only regular files count, so the pictures folder itself is not counted. Files equal to pages
    // means the export wrote nothing else beside the pages.
    for (const auto& entry : fs::directory_iterator(out))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, pages);
    EXPECT_TRUE(fs::exists(out / "pictures" / "x.png"));
    EXPECT_FALSE(fs::exists(scratch / "site" / "x.png"));
    EXPECT_FALSE(fs::exists(out / "x.png"));
}

TEST_F(WizardHtml, AMissingTemplateWritesNothing)
{
    // The templates are copied into the scratch folder so that one can be removed without touching
    // the originals.
    fs::copy(kTemplates, scratch / "templates");
    fs::remove(scratch / "templates" / "WizardTemplateStep2Pics.html");
    const fs::path out = scratch / "site";
    ConvertWizardsToHtml((scratch / "templates").c_str(), out.c_str(), "logo.png", "help/");
    // Exactly one prompt, and no output folder at all: the missing template is noticed before
    // anything is written.
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Could not find one or more of the template files");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(WizardHtml, OneWizardsPageNeedsExactlyFiveTemplatesAndLinksHelpPages)
{
    CMeasWizard w;
    std::vector<CWizardStepDlg*> steps{new CWizardStepDlg};
    steps[0]->m_strHelpRef = "IDH_Room_Acoustics";
    EXPECT_EQ(steps[0]->GetHelpPageName("help/"), "help/roomacoustics.htm");
    steps[0]->m_strHelpRef = "https://example.org/x";
    EXPECT_EQ(steps[0]->GetHelpPageName("help/"), "https://example.org/x");
    // The wizard is still used after steps[0] is deleted, so Assign keeps steps of its own.
    w.Assign(steps);
    delete steps[0];
    w.SetLanguages({"en - English"});
    // Four templates instead of five: ExportHtml fails and creates no folder.
    EXPECT_FALSE(w.ExportHtml({"a", "b", "c", "d"}, "", (scratch / "four").c_str(), "W", "", ""));
    EXPECT_FALSE(fs::exists(scratch / "four"));
    // Quotes: a pair turns bold, a single one stays; an empty line gives two breaks.
    w.GetSteps()[0]->SetTextForLanguage("en - English", "a 'b' c\r\n\r\nd 'e");
    // The second template carries the step number and text. For example, "a 'b' c\r\n\r\nd 'e"
    // becomes "a <b>b</b> c<BR><BR>\nd 'e". The page is named after the language.
    ASSERT_TRUE(w.ExportHtml({"H", "[$Step|$Text]", "P", "", "T"}, "", (scratch / "one").c_str(), "", "", ""));
    EXPECT_EQ(readAll(scratch / "one" / "en - English.html"), "H[1|a <b>b</b> c<BR><BR>\nd 'e]T");
}

// Setup names and language names are the user's own words and reach the index pages as text:
// markup in them must show as written, not act (language names cannot hold "<", but "&" and
// "'" they can).
TEST_F(WizardHtml, IndexPagesShowMarkupInNamesAsText)
{
    const fs::path setups = scratch / "setups";
    // The part before "_" becomes a row heading and the part after it the link text. The href
    // joins the whole name with the language.
    fs::copy_file(setups / "SetupsMeasurement" / "R&D_Lab.tvm", setups / "SetupsMeasurement" / "A<b>_x<b>&y.tvm");
    fs::copy_file(setups / "WizardSteps" / "Room_de - German.txt", setups / "WizardSteps" / "Room_xx - R&D's.txt");
    const fs::path out = scratch / "site";
    ConvertWizardsToHtml(kTemplates.c_str(), CString(out.string() + "/"), "logo.png", "help/");
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    const std::string list = readAll(out / "index_en - English.html");
    EXPECT_NE(list.find("<tr>\n<tr><td>A&lt;b&gt;</td>\n</tr>\n<tr>\n<td></td>\n"
                        "<td><a href=\"A&lt;b&gt;_x&lt;b&gt;&amp;yen - English.html\">x&lt;b&gt;&amp;y</a></td>\n</tr>\n"),
              std::string::npos)
        << list;
    // No raw "<b>" anywhere, so no name's markup became a tag.
    EXPECT_EQ(list.find("<b>"), std::string::npos) << list;
    EXPECT_EQ(parseProblems(list), 0);

    const std::string index = readAll(out / "index.html");
    // In the href, "&" and "'" are escaped as &amp; and &#39;. The link text escapes only the "&".
    // The file on disk keeps the raw name.
    EXPECT_NE(index.find("<li><a href=\"index_xx - R&amp;D&#39;s.html\">R&amp;D's</a></li>\n"), std::string::npos)
        << index;
    EXPECT_EQ(parseProblems(index), 0);
    EXPECT_TRUE(fs::exists(out / "index_xx - R&D's.html"));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

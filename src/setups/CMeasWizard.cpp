/*
 * Keeps a setup's wizard steps and their per-language texts, loads and saves them, moves a run
 * through the visible steps, and exports the steps as HTML pages. Read takes the setup section
 * first, which builds the steps, then reads every language file of the setup into those steps;
 * Write does the reverse and deletes language files the wizard no longer lists. A run moves over
 * m_shown, the subset of m_steps marked to be shown, with m_nIndex as the position; m_nIndex equal
 * to the shown count means the run has passed its last step. Closed step windows report back
 * through QueueStepClosed, and the report is dropped when the step is no longer owned, so Clear,
 * Read and Assign may replace all steps at any time.
 */
#include "setups/CMeasWizard.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileUtilities.h"
#include "core/InvalidConfigFileException.h"
#include "core/SetupLines.h"
#include "framework/CWarningDlg.h"
#include "platform/AtomicFile.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CSetupDlg.h"
#include "setups/CWizardStepDlg.h"
#include "setups/WizardHost.h"
#include "setups/WizardText.h"

namespace {

// Shown by Read when the setup has steps, requires its language files, and none are found; the
// wizard is then cleared.
constexpr const char* kMissingFiles =
    "This setup depends on external text files located in the WizardSteps\\ subfolder.\nThese files could not be "
    "found.  Did you copy the setup file from another location and forget to copy the steps from the WizardSteps\\ "
    "subfolder?\n\nIf you save this setup again, you will get rid of this error message, but the wizard will be gone.";
// Shown by Read when a section fails to parse before the stream's end.
constexpr const char* kCorrupt =
    "There was an error reading the measurement information guides.\nThe postprocessing file may be corrupt.";

bool contains(const std::vector<CString>& list, const CString& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

}  // namespace

// m_guard is the context object of queued step-closed calls; Qt drops a single-shot call whose
// context has been destroyed, so none runs after the wizard is gone.
CMeasWizard::CMeasWizard() : m_guard(std::make_unique<QObject>()) {}

CMeasWizard::~CMeasWizard() { Clear(); }

bool CMeasWizard::Owns(const CWizardStepDlg* step) const
{
    return std::find(m_steps.begin(), m_steps.end(), step) != m_steps.end();
}

void CMeasWizard::Clear()
{
    // Windows close before their steps go, and quietly: a closing window must not call back
    // into steps that no longer exist. A locked step still in its loop is deleted when it ends.
    std::vector<CWizardStepDlg*> steps;
    // Swapping first leaves m_steps empty while windows close, so Owns answers false and any
    // queued close report for these steps is ignored.
    steps.swap(m_steps);
    m_shown.clear();
    for (CWizardStepDlg* s : steps) {
        s->m_pWizard = nullptr;
        if (s->IsInModalLoop()) {
            s->m_bOrphaned = true;
            s->CloseQuietly();
        } else {
            s->CloseQuietly();
            delete s;
        }
    }
    m_languages.clear();
    // Enabled flag, languages and index are all reset, which is why Assign saves and restores the
    // first two around its call.
    m_bEnabled = 0;
    m_bRunning = false;
    m_nIndex = 0;
}

// ---- the section and the language files ----------------------------------------------------------

bool CMeasWizard::Write(std::ostream& os, const WizardFiles& files)
{
    // Section order is flag, count, then each step's own settings; Read expects exactly this
    // order.
    WriteSetupInt("Guides_EnabledFlag", m_bEnabled, os);
    WriteSetupInt("Guides_Count", static_cast<int>(m_steps.size()), os);
    for (const CWizardStepDlg* s : m_steps)
        s->WriteSetup(os);
    // Each file call comes before "&& ok", so every language file is still written and every stale
    // file still removed after an earlier failure.
    bool ok = !os.bad();
    if (!files.writeFiles)
        return ok;
    for (const CString& language : m_languages)
        ok = WriteLanguageFile(files.setupName, files.temporary, language) && ok;
    // A language removed from the wizard would come back with the next read.
    for (const CString& language : LanguageFilesOf(files.setupName, files.temporary))
        if (!contains(m_languages, language)) {
            std::error_code ec;
            // The error_code overload never throws; a file that cannot be removed only turns the
            // result false.
            std::filesystem::remove(StoredPath::Resolve(LanguageFilePath(files.setupName, files.temporary, language).str()), ec);
            ok = !ec && ok;
        }
    return ok;
}

bool CMeasWizard::Read(std::istream& is, const WizardFiles& files)
{
    // An empty section leaves the current steps untouched and reports failure.
    if (wizard_text::atEnd(is))
        return false;
    Clear();
    try {
        wizard_text::readKey(is);
        m_bEnabled = static_cast<int>(wizard_text::readInt(is));
        m_bRunning = m_bEnabled != 0;
        wizard_text::readKey(is);
        const long long count = wizard_text::readInt(is);
        // A negative or oversized count is treated like a damaged section and lands in the catch
        // below.
        if (count < 0 || count > kMaxSteps)
            throw InvalidConfigFileException();
        // Stops early at the stream's end, so a count larger than the section holds yields only
        // the steps present; a step whose settings fail to read is dropped, not kept half-filled.
        for (long long i = 0; i < count && !wizard_text::atEnd(is); ++i) {
            auto* step = new CWizardStepDlg(WizardHost::Current().MainWindow());
            step->m_pWizard = this;
            if (step->ReadSetup(is))
                m_steps.push_back(step);
            else
                delete step;
        }
        const bool found = ReadLanguageFiles(files.setupName, files.temporary);
        // With no steps there is nothing the files could hold, so a missing file only matters when
        // count is above zero.
        if (count > 0 && files.ensureFiles && !found) {
            AfxMessageBox(kMissingFiles, MB_OK | MB_ICONEXCLAMATION);
            Clear();
        }
    } catch (const InvalidConfigFileException&) {
        // A parse failure at the very end of the stream is taken as a short section: the steps
        // read so far are kept and the flags stay as read; failure elsewhere disables the wizard.
        is.clear();
        if (!wizard_text::atEnd(is)) {
            m_bEnabled = 0;
            m_bRunning = false;
            AfxMessageBox(kCorrupt);
            return false;
        }
    }
    if (!m_steps.empty())
        SetLanguages(m_steps.front()->GetLanguages());
    RebuildShownSteps();
    m_nIndex = 0;
    // Bad only on a stream error; a section cleared for missing files still reports success.
    return !is.bad();
}

void CMeasWizard::Assign(const std::vector<CWizardStepDlg*>& steps)
{
    // Clear wipes the enabled flag and languages, so both are copied out first and put back after
    // it.
    const int enabled = m_bEnabled;
    const std::vector<CString> languages = m_languages;
    Clear();
    m_bEnabled = enabled;
    m_languages = languages;
    for (const CWizardStepDlg* s : steps) {
        // Clones are stored, so the caller keeps ownership of the steps it passed.
        CWizardStepDlg* copy = s->Clone();
        copy->m_pWizard = this;
        m_steps.push_back(copy);
    }
    RebuildShownSteps();
}

void CMeasWizard::SetLanguages(const std::vector<CString>& languages)
{
    m_languages = languages;
    for (CWizardStepDlg* s : m_steps)
        s->SetLanguages(languages);
}

void CMeasWizard::AddLanguage(const CString& language)
{
    // Duplicates are ignored, so each language appears once in the wizard and in each step.
    if (contains(m_languages, language))
        return;
    m_languages.push_back(language);
    for (CWizardStepDlg* s : m_steps)
        s->AddLanguage(language);
}

CString CMeasWizard::StepsFolder(bool temporary)
{
    return CSetupDlg::SetupsRoot() + (temporary ? "WizardSteps/temp/" : "WizardSteps/");
}

CString CMeasWizard::LanguageFilePath(const CString& setupName, bool temporary, const CString& language)
{
    return StepsFolder(temporary) + setupName + "_" + language + ".txt";
}

CString CMeasWizard::CheckLanguageName(const CString& language)
{
    // Bytes are taken unsigned, so characters above 0x7f pass and only control characters, DEL and
    // the listed marks are refused.
    for (unsigned char c : language.str())
        if (c < 0x20 || c == 0x7f || std::string("_/\\:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return "A language name cannot contain any of these characters: _ / \\ : * ? \" < > |";
    return CString();
}

std::vector<CString> CMeasWizard::LanguageFilesOf(const CString& setupName, bool temporary)
{
    std::vector<CString> languages;
    // File names are taken as the setup name, one "_", the language, then four characters of
    // extension; for setup "Room" the prefix is 5, so "Room_de.txt" (11 characters) gives "de".
    const size_t prefix = setupName.str().size() + 1;
    for (const CString& name : FindFiles(StepsFolder(temporary) + setupName + "_*.txt")) {
        const std::string& n = name.str();
        // A name of exactly prefix plus 4 characters, such as "Room_.txt", gives an empty language
        // and is skipped below.
        if (n.size() < prefix + 4)
            continue;
        // "Room_Large_de - German.txt" belongs to "Room_Large", not to "Room".
        const CString language(n.substr(prefix, n.size() - prefix - 4));
        // A language holding "_" fails CheckLanguageName, which is how another setup's file whose
        // name starts with this one's is left out.
        if (!language.IsEmpty() && CheckLanguageName(language).IsEmpty())
            languages.push_back(language);
    }
    return languages;
}

bool CMeasWizard::ReadLanguageFiles(const CString& setupName, bool temporary)
{
    const std::vector<CString> languages = LanguageFilesOf(setupName, temporary);
    for (const CString& language : languages) {
        // Adding the language first gives every step a slot for it before its texts are read.
        AddLanguage(language);
        ReadLanguageFile(setupName, temporary, language);
    }
    return !languages.empty();
}

void CMeasWizard::ReadLanguageFile(const CString& setupName, bool temporary, const CString& language)
{
    std::string content;
    // An unreadable file is skipped without error; its language stays with no texts.
    if (!wizard_text::readFile(LanguageFilePath(setupName, temporary, language), content))
        return;
    std::istringstream is(content);
    unsigned long long total = 0;
    // Used when the header fails to give a line count; a failing header leaves the file unread
    // anyway.
    long long lineCount = 2;
    try {
        wizard_text::readKey(is);
        const long long t = wizard_text::readInt(is);
        wizard_text::readKey(is);
        lineCount = wizard_text::readInt(is);
        // A negative total reads as zero entries.
        total = t < 0 ? 0 : static_cast<unsigned long long>(t);
    } catch (const InvalidConfigFileException&) {
        return;
    }
    // Steps are added for the entries the file holds, whatever its count says.
    for (unsigned long long i = 0; i < total && !wizard_text::atEnd(is); ++i) {
        if (i >= m_steps.size()) {
            // New steps stop at kMaxSteps even if the file claims more.
            if (m_steps.size() >= static_cast<size_t>(kMaxSteps))
                break;
            auto* step = new CWizardStepDlg(WizardHost::Current().MainWindow());
            step->m_pWizard = this;
            // A step created here gets all languages known so far, matching the steps read from
            // the section.
            for (const CString& l : m_languages)
                step->AddLanguage(l);
            m_steps.push_back(step);
        }
        m_steps[i]->ReadLanguageText(is, lineCount, language);
    }
}

bool CMeasWizard::WriteLanguageFile(const CString& setupName, bool temporary, const CString& language)
{
    CreateFolderPath(StepsFolder(temporary));
    std::ostringstream os;
    // The header is the step count and the value ReadLanguageFile reads back as lineCount.
    WriteSetupInt("Total_Steps", static_cast<int>(m_steps.size()), os);
    WriteSetupInt("Individual_Settings", 2, os);
    for (const CWizardStepDlg* s : m_steps)
        s->WriteLanguageText(os, language);
    AtomicFile file(StoredPath::Resolve(LanguageFilePath(setupName, temporary, language).str()));
    if (!file.ok())
        return false;
    // The whole text is built in a string stream before the file is opened.
    file.stream() << os.str();
    return file.Commit();
}

// ---- running ---------------------------------------------------------------------------------------

void CMeasWizard::SetEnabled(bool enabled)
{
    // Turning the wizard or a run off hides the windows and resets the index, so the next run
    // starts at the first shown step.
    if (!enabled)
        RebuildShownSteps();
    m_bEnabled = enabled ? 1 : 0;
}

void CMeasWizard::SetRunning(bool running)
{
    if (!running)
        RebuildShownSteps();
    m_bRunning = running;
}

void CMeasWizard::RebuildShownSteps()
{
    // Windows close before m_shown is rebuilt so no window of a step that is no longer shown stays
    // open.
    HideSteps();
    m_shown.clear();
    for (CWizardStepDlg* s : m_steps)
        if (s->m_bShowStep)
            m_shown.push_back(s);
    // Each shown step learns its neighbours, its position and the total, so steps must be prepared
    // after the whole list exists.
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i)
        PrepareStep(i);
    m_nIndex = 0;
}

void CMeasWizard::HideSteps()
{
    // A step with m_bLockProgram keeps its window; HideSteps leaves it open.
    for (CWizardStepDlg* s : m_steps)
        if (s->HasWindow() && !s->m_bLockProgram)
            s->CloseQuietly();
}

void CMeasWizard::PrepareStep(int n)
{
    const int count = static_cast<int>(m_shown.size());
    if (n < 0 || n >= count)
        return;
    // With three shown steps, n = 0 gets no previous and step 1 as next; n = 2 gets step 1 as
    // previous and no next.
    m_shown[n]->SetPosition(n > 0 ? m_shown[n - 1] : nullptr, n + 1 < count ? m_shown[n + 1] : nullptr, n, count,
                            GetUserLanguage());
}

CWizardStepDlg* CMeasWizard::GetCurrentStep() const
{
    // Null past the last shown step, which is where a completed run rests.
    return m_nIndex >= 0 && m_nIndex < static_cast<int>(m_shown.size()) ? m_shown[m_nIndex] : nullptr;
}

void CMeasWizard::ShowCurrentStep()
{
    if (!m_bEnabled || !m_bRunning || m_nIndex >= static_cast<int>(m_shown.size()))
        return;
    HideSteps();
    // The language question is only raised when the run is on its first step.
    if (m_nIndex == 0)
        AskLanguage();
    CWizardStepDlg* step = GetCurrentStep();
    if (!step)
        return;
    // A locked step runs its loop here; the wizard may be emptied meanwhile.
    const CString language = step->Show(GetUserLanguage());
    // An empty result leaves the stored user language unchanged.
    if (!language.IsEmpty())
        SetUserLanguage(language);
}

bool CMeasWizard::Step(int delta)
{
    const int count = static_cast<int>(m_shown.size());
    if (m_nIndex >= count)
        return false;
    // Forward is refused while the current step still wants measurements.
    if (delta > 0 && m_shown[m_nIndex]->NeedsMoreMeasurements())
        return false;
    if (delta < 0 && m_nIndex == 0)
        return false;
    PrepareStep(m_nIndex);
    HideSteps();
    // The index is held within 0 to count; with 3 shown steps at index 2, +1 gives 3, nothing is
    // prepared and the run is over.
    m_nIndex = std::clamp(m_nIndex + delta, 0, count);
    if (m_nIndex < count)
        PrepareStep(m_nIndex);
    return true;
}

void CMeasWizard::OnStepClosed(CWizardStepDlg* step)
{
    // Stop from any step, current or not, ends the run.
    if (step && step->m_nExitCode == CWizardStepDlg::ExitStop) {
        SetRunning(false);
        return;
    }
    // Only the window of the step the run stands on moves it.
    if (!step || step != GetCurrentStep())
        return;
    PrepareStep(m_nIndex);
    switch (step->m_nExitCode) {
    case CWizardStepDlg::ExitBack:
        Step(-1);
        break;
    case CWizardStepDlg::ExitNext:
        // Other after-next choices leave the run on this step; OnMeasurementMade moves it once the
        // measurement is done.
        if (step->m_nAfterNext != CWizardStepDlg::NextImmediately)
            return;
        Step(+1);
        break;
    case CWizardStepDlg::ExitTop:
        // Rebuilding resets the index to 0, so this goes back to the first shown step.
        RebuildShownSteps();
        break;
    default:
        return;
    }
    ShowCurrentStep();
}

void CMeasWizard::QueueStepClosed(CWizardStepDlg* step)
{
    // The report runs after the closing click has returned, and Owns drops a step that Clear, Read
    // or Assign has deleted in the meantime.
    QTimer::singleShot(0, m_guard.get(), [this, step] {
        if (Owns(step))
            OnStepClosed(step);
    });
}

void CMeasWizard::AskLanguage()
{
    const CWizardStepDlg* step = GetCurrentStep();
    ProfileStore& profile = ProfileStore::instance();
    // Asked only when the step has two or more languages and the profile flag is still 1.
    if (!step || step->m_languages.size() < 2 || profile.GetProfileInt("Tavelo", "AskShowLanguage", 1) != 1)
        return;
    CWarningDlg dlg(CWarningDlg::IDD_WARN, CWarningDlg::IDC_MESSAGE,
                    "This wizard contains multiple languages.\nSelect your preferred language using the lower left "
                    "drop list box.",
                    "Do not show this again\n", WizardHost::Current().MainWindow());
    dlg.DoModal();
    // Ticking the box stores 0, which suppresses the question from then on.
    profile.WriteProfileInt("Tavelo", "AskShowLanguage", dlg.m_nCheck ? 0 : 1);
}

void CMeasWizard::OnMeasurementMade()
{
    CWizardStepDlg* step = GetCurrentStep();
    if (!m_bRunning || !step)
        return;
    // Step may refuse (for example more measurements needed); then the current step is not shown
    // again.
    if (step->OnMeasurementDone() && Step(+1))
        ShowCurrentStep();
}

CString GetUserLanguage() { return ProfileStore::instance().GetProfileString("Tavelo", "UserLanguage", ""); }

void SetUserLanguage(const CString& language)
{
    ProfileStore::instance().WriteProfileString("Tavelo", "UserLanguage", language.c_str());
}

// ---- HTML ----------------------------------------------------------------------------------------------

namespace {

// Only &, < and > are escaped; quotes stay, which lets boldQuotes find them later.
std::string escapeText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string escapeAttribute(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += escapeText(std::string(1, c));
        }
    }
    return out;
}

std::string replaceAllOf(std::string s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not matched again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Every placeholder replaced in one pass, so a value that holds a placeholder's name stays as it is.
std::string fill(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool done = false;
        if (text[i] == '$')
            for (const auto& [name, value] : values)
                if (text.compare(i, name.size(), name) == 0) {
                    out += value;
                    i += name.size();
                    done = true;
                    break;
                }
        if (!done)
            out += text[i++];
    }
    return out;
}

// The file name alone: a picture named with folders must not reach outside the destination.
std::string namePart(const std::string& picture)
{
    const size_t at = picture.find_last_of("/\\");
    // "../x/pic.png" gives "pic.png".
    return at == std::string::npos ? picture : picture.substr(at + 1);
}

std::string boldQuotes(std::string text)
{
    size_t from = 0;
    for (;;) {
        const size_t open = text.find('\'', from);
        if (open == std::string::npos)
            break;
        // An opening quote with no closing one stays as it is; "press 'Start' now" becomes "press
        // <b>Start</b> now".
        const size_t close = text.find('\'', open + 1);
        if (close == std::string::npos)
            break;
        text = text.substr(0, open) + "<b>" + text.substr(open + 1, close - open - 1) + "</b>" + text.substr(close + 1);
        // The inner text had no quote, so searching on from the start of the bold text finds the
        // next pair after "</b>".
        from = open + 3;
    }
    return text;
}

}  // namespace

bool CMeasWizard::ExportHtml(const std::vector<CString>& templates, const CString& sourcePictures,
                             const CString& destination, const CString& wizardTitle, const CString& defaultPicture,
                             const CString& helpHome) const
{
    // Index 0 opens each page, 1 or 2 is used per step, and 4 closes the page.
    if (templates.size() != 5)
        return false;
    CString dest = destination;
    // A separator is added only to a non-empty destination; an empty one writes into the current
    // folder.
    if (!dest.IsEmpty() && dest.Right(1) != "/" && dest.Right(1) != "\\")
        dest += "/";
    CreateFolderPath(dest + "pictures/");
    std::vector<bool> hasPicture;
    for (const CWizardStepDlg* s : m_steps) {
        const std::string name = namePart(s->GetPicture().str());
        bool copied = false;
        if (!name.empty()) {
            std::error_code ec;
            const std::string target = StoredPath::Resolve((dest + "pictures/" + CString(name)).str());
            std::filesystem::copy_file(StoredPath::Resolve((sourcePictures + CString(name)).str()), target,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            // The copy's error is ignored; whether the picture exists at the target decides.
            copied = std::filesystem::is_regular_file(target, ec);
        }
        // A step shows its picture only when it was copied and is not the default picture by
        // either its full or its bare name.
        hasPicture.push_back(copied && !name.empty() && CString(name) != defaultPicture &&
                             s->GetPicture() != defaultPicture);
    }
    for (const CString& language : m_languages) {
        std::string page = fill(templates[0].str(), {{"$WizardTitle", escapeText(wizardTitle.str())}});
        for (size_t i = 0; i < m_steps.size(); ++i) {
            const CWizardStepDlg& s = *m_steps[i];
            const std::string link = s.GetHelpPageName(helpHome).str();
            // The anchor replaces each literal 'Help' in the text, before boldQuotes would
            // otherwise turn it bold.
            const std::string anchor = link.empty() ? std::string() : "<a href=\"" + escapeAttribute(link) + "\">Help</a>";
            std::string text = escapeText(s.GetText(language).str());
            text = replaceAllOf(text, "'Help'", anchor);
            text = boldQuotes(text);
            text = replaceAllOf(text, "\r", "");
            // A blank line becomes two breaks and a single newline one: "a\n\nb" ends as
            // "a<BR><BR>\nb".
            text = replaceAllOf(text, "\n\n", "<BR>\n");
            std::string lines;
            for (char c : text)
                lines += c == '\n' ? std::string("<BR>\n") : std::string(1, c);
            const std::string& step = templates[hasPicture[i] ? 2 : 1].str();
            page += fill(step, {{"$Step", std::to_string(i + 1)},
                                {"$Title", escapeText(s.GetTitle(language).str())},
                                {"$Picture", escapeAttribute("pictures/" + namePart(s.GetPicture().str()))},
                                {"$Help", anchor},
                                {"$Text", lines}});
        }
        page += templates[4].str();
        // One page per language, named destination, title and language with ".html".
        WriteTextFile(CString(page), dest + wizardTitle + language + ".html");
    }
    return true;
}

/*
 * Publishes the wizards of the measurement setups as HTML. The five page templates are read first
 * and handed to each wizard's ExportHtml. Every .tvm file in the SetupsMeasurement folder is
 * scanned for its snapshot-bar key, and the stream from that point on is read as the wizard. Setup
 * names are gathered per language. Those lists give one index_<language>.html list page per
 * language, and finally index.html links the list pages.
 */
#include "setups/ConvertWizardsToHtml.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/FileUtilities.h"
#include "core/SetupLines.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasWizard.h"
#include "setups/CSetupDlg.h"
#include "setups/WizardText.h"

namespace {

// An empty folder stays empty. "out" becomes "out/", and a folder that already ends in a slash or
// backslash is kept as it is.
CString withSlash(const CString& folder)
{
    if (folder.IsEmpty() || folder.Right(1) == "/" || folder.Right(1) == "\\")
        return folder;
    return folder + "/";
}

// When ok is given, it receives whether the file was read. The list and index templates below pass
// no ok, so a failed read there is not reported.
std::string readTemplate(const CString& folder, const char* name, bool* ok = nullptr)
{
    CString text;
    const bool read = ReadTextFile(withSlash(folder) + name, text);
    if (ok)
        *ok = read;
    return text.str();
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not replaced again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::vector<std::string> split(const std::string& s, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream is(s);
    while (std::getline(is, part, by))
        parts.push_back(part);
    // getline yields no field after a final separator, so one is added here. "a_b_" gives a, b and
    // an empty part; "a__b" gives a, an empty part and b; an empty string gives no parts.
    if (!s.empty() && s.back() == by)
        parts.emplace_back();
    return parts;
}

std::string escaped(const std::string& s, bool attribute)
{
    std::string out;
    // Each character is mapped once, so nothing is escaped twice. Quotes are coded only when the
    // text is an attribute value.
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (attribute && c == '"')
            out += "&quot;";
        else if (attribute && c == '\'')
            out += "&#39;";
        else
            out += c;
    }
    return out;
}

// A list row's template with the link and the title filled in.
std::string row(const std::string& step, const std::string& link, const std::string& title)
{
    return replaceAll(replaceAll(step, "$Link", escaped(link, true)), "$Title", escaped(title, false));
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), ::tolower);
    return s;
}

}  // namespace

void ConvertWizardsToHtml(const CString& templatesFolder, const CString& destination, const CString& defaultPicture,
                          const CString& helpHome)
{
    // Head, the three step variants and tail are handed to ExportHtml in this order.
    static const char* const kPageTemplates[] = {"WizardTemplateHead.html", "WizardTemplateStepNoPic.html",
                                                 "WizardTemplateStepPic.html", "WizardTemplateStep2Pics.html",
                                                 "WizardTemplateTail.html"};
    std::vector<CString> templates;
    for (const char* name : kPageTemplates) {
        bool ok = false;
        templates.emplace_back(readTemplate(templatesFolder, name, &ok));
        // The first missing template stops the run before any page is written.
        if (!ok) {
            AfxMessageBox("Could not find one or more of the template files");
            return;
        }
    }
    const CString dest = withSlash(destination);
    const CString root = CSetupDlg::SetupsRoot();
    const CString setups = root + "SetupsMeasurement/";
    const CString pictures = root + "Pictures/";
    std::map<std::string, std::vector<std::string>> wizardsOf;   // language -> setup names, file order
    for (const CString& file : FindFiles(setups + "*.tvm")) {
        std::string content;
        // An unreadable setup ends the whole run, so neither the list pages nor index.html are
        // written.
        if (!wizard_text::readFile(setups + file, content)) {
            AfxMessageBox("Failed to open setup " + file);
            return;
        }
        std::istringstream is(content);
        std::string word;
        bool found = false;
        while (is >> word)
            if (lower(word) == "[snapshotsdlgbar_isvisible]") {
                found = true;
                break;
            }
        if (!found)
            AfxMessageBox("There is an error with the setup file.");
        // The key's value is read and dropped. clear() then lets Read go on from that point, even
        // when the value was missing or not a number.
        int visible = 0;
        is >> visible;
        is.clear();
        // Drops the four characters of ".tvm", so "Room_A.tvm" gives "Room_A".
        const CString name = file.Left(file.GetLength() - 4);
        WizardFiles files;
        files.setupName = name;   // the converted setup's own texts, not the setup in use
        files.temporary = false;
        files.ensureFiles = content.find("[Ensure_WizardSteps_Files_Exist]\t1") != std::string::npos;
        CMeasWizard wizard;
        if (!found || !wizard.Read(is, files)) {
            AfxMessageBox("Warning: Could not read slideshow from setup " + file);
            continue;
        }
        wizard.ExportHtml(templates, pictures, dest, name, defaultPicture, helpHome);
        for (const CString& language : wizard.GetLanguages())
            wizardsOf[language.str()].push_back(name.str());
    }

    const std::string listStep = readTemplate(templatesFolder, "WizardListStep.html");
    const std::string listHead = readTemplate(templatesFolder, "WizardListHead.html");
    const std::string listTail = readTemplate(templatesFolder, "WizardListTail.html");
    std::vector<std::pair<std::string, std::string>> index;   // word, link
    for (const auto& [language, names] : wizardsOf) {
        std::string page = listHead;
        std::vector<std::string> group;
        for (const std::string& n : names) {
            const std::vector<std::string> parts = split(n, '_');
            // The link is the name with the language appended: "A_B_x" and "English" give
            // "A_B_xEnglish.html".
            const std::string link = n + language + ".html";
            // A name without "_" gets a row of its own and clears the group, so the next grouped
            // name shows all of its levels again.
            if (parts.size() <= 1) {
                page += "<tr>\n" + row(listStep, link, n) + "</tr>\n";
                group.clear();
                continue;
            }
            page += "<tr>\n<tr>";
            // Every part but the last is a level. A level equal to the previous name's level at
            // the same place prints an empty cell. So "A_B_x" followed by "A_C_y" gives a second
            // row with an empty cell and then C.
            for (size_t i = 0; i + 1 < parts.size(); ++i)
                page += i < group.size() && group[i] == parts[i] ? "<td></td>\n" : "<td>" + escaped(parts[i], false) + "</td>\n";
            page += "</tr>\n<tr>\n";
            for (size_t i = 0; i + 1 < parts.size(); ++i)
                page += "<td></td>\n";
            page += row(listStep, link, parts.back()) + "</tr>\n";
            group.assign(parts.begin(), parts.end() - 1);
        }
        page += listTail;
        WriteTextFile(CString(page), dest + CString("index_" + language + ".html"));
        // The index shows a language by its last space-separated word, so "a b" is listed as "b".
        const size_t space = language.find_last_of(' ');
        index.emplace_back(space == std::string::npos ? language : language.substr(space + 1), "index_" + language + ".html");
    }
    // The sort is stable, so languages that share that word keep the map's alphabetical order.
    std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string page = readTemplate(templatesFolder, "WizardIndexHead.html");
    const std::string indexStep = readTemplate(templatesFolder, "WizardIndexStep.html");
    for (const auto& [word, link] : index)
        page += replaceAll(replaceAll(indexStep, "$Link", escaped(link, true)), "$Lang", escaped(word, false));
    page += readTemplate(templatesFolder, "WizardIndexTail.html");
    // This page is written even when no wizard was found; it then holds only the head and tail.
    WriteTextFile(CString(page), dest + "index.html");
}

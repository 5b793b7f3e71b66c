/*
 * Gathers the files a measurement setup depends on, as names relative to the setups folder, for a
 * zip archive. Collect resets the state, then adds the named setup and, if present, the temporary
 * one, and follows the files their keys name. It then adds the correction and file-name files, the
 * post-processing setups of the start-up windows plus the temporary one, and the open windows'
 * temporary setups. m_names keeps each name once, in the order found. Stored measurement paths
 * that are missing or lie outside the folder are reported in one message, and Entries turns the
 * names that are regular files into archive entries.
 */
#include "shell/CSetupExport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/FileUtilities.h"
#include "core/PathUtilities.h"
#include "core/SetupLines.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// A count read from a file bounds a loop: a damaged one must not run for ever.
constexpr long kMaxCount = 100000;

// The value of "[key]" (occurrence n) in a setup file; empty when missing.
bool keyValue(const CString& file, const char* key, CString& value, int n = 1)
{
    return ReadSetupKeyValue(file, CString("[") + key + "]", value, n);
}

long keyCount(const CString& file, const char* key)
{
    CString value;
    if (!keyValue(file, key, value))
        return -1;
    // strtol gives 0 for a non-number, so an unreadable count skips its loop. For example,
    // "250000" is cut to 100000 and "-3" to 0; only a missing key gives -1.
    const long n = std::strtol(value.c_str(), nullptr, 10);
    return std::clamp(n, 0L, kMaxCount);
}

CString forwardSlashes(CString path)
{
    path.Replace("\\", "/");
    return path;
}

// The file name without its folder and extension.
CString baseName(const CString& path)
{
    CString name;
    SplitPath(path, nullptr, nullptr, &name, nullptr);
    return name;
}

// Stored paths with a drive letter name a file on another system.
bool hasDrive(const CString& path) { return !GetFileDrive(path).IsEmpty(); }

}  // namespace

bool CSetupExport::Exists(const CString& relative) const { return FileExists(m_folder + forwardSlashes(relative)); }

void CSetupExport::Add(const CString& relative)
{
    // The name as it is spelled on disk: the archive must open on a system that compares case.
    const std::string native = StoredPath::ToNative((m_folder + forwardSlashes(relative)).str());
    const std::string root = m_folder.str();
    // A name whose native spelling does not start with the folder is dropped. Otherwise the part
    // after the folder is stored with its case from disk, and a repeated name is ignored.
    if (native.compare(0, root.size(), root) != 0)
        return;
    const CString name = native.substr(root.size()).c_str();
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        m_names.push_back(name);
}

void CSetupExport::AddIfExists(const CString& relative)
{
    if (Exists(relative))
        Add(relative);
}

void CSetupExport::AddStoredPath(const CString& stored)
{
    // "$(Setups)" is the setups folder; a bare relative path is relative to it.
    CString path = stored;
    // The prefix is compared without case. For example, "$(Setups)\Meas\a.tvd" loses the
    // nine-character prefix and the slash, leaving "Meas\a.tvd", which is then joined to the
    // folder.
    if (path.Left(9).CompareNoCase("$(Setups)") == 0) {
        path = path.Mid(9);
        if (!path.IsEmpty() && (path[0] == '\\' || path[0] == '/'))
            path = path.Mid(1);
    }
    // Paths with a drive letter or a leading slash are kept as given; only bare relative names are
    // joined to the folder.
    if (!hasDrive(path) && !path.IsEmpty() && path[0] != '\\' && path[0] != '/')
        path = m_folder + path;
    path = forwardSlashes(path);
    // A path that still has a drive letter, or that is not on disk, goes to the not-found list in
    // its stored spelling.
    if (hasDrive(path) || !FileExists(path)) {
        m_notFound.push_back(stored);
        return;
    }
    const std::string native = StoredPath::Resolve(path.str());
    if (IsPathInFolder(native.c_str(), m_folder)) {
        // ".." parts are folded away before the name is taken relative to the folder.
        const std::filesystem::path normal = std::filesystem::path(native).lexically_normal();
        const std::filesystem::path rel = normal.lexically_relative(std::filesystem::path(m_folder.str()));
        // An empty relative path, or one starting with "..", means the file is not really under
        // the folder, so it falls through to the outside list.
        if (!rel.empty() && rel.native().rfind("..", 0) != 0) {
            Add(rel.generic_string().c_str());
            return;
        }
    }
    m_outside.push_back(native.c_str());
}

void CSetupExport::CollectFromSetup(const CString& setupRelative, const CString& wizardFolder,
                                    const CString& firstSetupTitle)
{
    const CString S = m_folder + forwardSlashes(setupRelative);
    if (!FileExists(S))
        return;
    CString v;
    if (keyValue(S, "Report_StaticTemplateFileName", v) && !v.IsEmpty())
        AddIfExists("docs/" + v);
    if (keyValue(S, "MLS_Emphasis_File", v) && !v.IsEmpty())
        AddIfExists("Filters/" + v + ".emp");
    if (keyValue(S, "Calibration_GainstepOutputFile", v) && !v.IsEmpty())
        AddIfExists("AmpGainSteps/Output/" + v);
    if (keyValue(S, "Calibration_GainstepInputFile", v) && !v.IsEmpty())
        AddIfExists("AmpGainSteps/Input/" + v);
    // A missing count (-1) runs no pass.
    const long linked = keyCount(S, "SavedMeasurementsNo");
    for (long k = 1; k <= linked; ++k)
        if (keyValue(S, "SavedMeasurements", v, static_cast<int>(k)) && !v.IsEmpty())
            AddStoredPath(v);
    if (keyValue(S, "LevelCal_strOutputMixerFile", v) && !v.IsEmpty())
        AddIfExists("Mixer/Output/" + v + ".mxo");
    if (keyValue(S, "LevelCal_strInputMixerFile", v) && !v.IsEmpty())
        AddIfExists("Mixer/Input/" + v + ".mxi");

    const long steps = keyCount(S, "Guides_Count");
    for (long j = 1; j <= steps; ++j) {
        const int n = static_cast<int>(j);
        if (keyValue(S, "Guide_Picture", v, n) && !v.IsEmpty())
            AddIfExists("Pictures/" + v);
        // A help ID counts only when it starts with "$TAVELODOC$\", compared without case, and has
        // more after it; the rest names a file under Docs.
        if (keyValue(S, "Guide_HelpID", v, n) && v.GetLength() > 12 && v.Left(12).CompareNoCase("$TAVELODOC$\\") == 0)
            AddIfExists("Docs/" + v.Mid(12));
        // The step's text key only has to exist. The file pattern does not depend on the step, so
        // later steps find the same files, and Add skips the names already taken.
        if (!ReadSetupKeyValue(S, "Guide_Text", v, n))
            continue;
        const CString pattern = m_folder + forwardSlashes(wizardFolder) + firstSetupTitle + "_*.txt";
        for (const CString& f : FindFiles(pattern)) {
            const CString textFile = wizardFolder + f;
            Add(textFile);
            const CString T = m_folder + forwardSlashes(textFile);
            CString text;
            // Each text file is read until its first missing Guide_Text occurrence, and at most
            // kMaxCount times.
            for (int r = 1; r <= kMaxCount && ReadSetupKeyValue(T, "Guide_Text", text, r); ++r)
                if (!text.IsEmpty())
                    AddIfExists(wizardFolder + text);
        }
    }
}

void CSetupExport::AddCompensation(const CString& folder, const CString& value)
{
    if (value.IsEmpty())
        return;
    // Only the base name is used. For example, "x/mic.cal" gives "mic", so mic.txt and mic_ch1.txt
    // to mic_ch24.txt are looked for.
    const CString b = baseName(value);
    AddIfExists(folder + b + ".txt");
    for (int k = 1; k <= 24; ++k)
        AddIfExists(folder + b + "_ch" + IntToString(k) + ".txt");
}

bool CSetupExport::CollectFromPostProcessing(const CString& windowName)
{
    const CString x = "SetupsPostProcessing/" + windowName + ".tvq";
    // A window without a stored setup adds nothing and is not an error.
    if (!Exists(x))
        return true;
    Add(x);
    const CString P = m_folder + forwardSlashes(x);
    const long charts = keyCount(P, "PlotOpt_PlotTypesNo");
    // Only a missing chart count stops the export; the message is shown and Collect returns false.
    if (charts < 0) {
        AfxMessageBox(CString("Exiting. Could not find any charts in ") + P + ", it might be corrupt.");
        return false;
    }
    CString setupsName, selected, v;
    for (long j = 1; j <= charts; ++j) {
        const int n = static_cast<int>(j);
        // A chart file is added only when both keys are found for the same occurrence.
        if (keyValue(P, "PlotInfo_SetupsName", setupsName, n) && keyValue(P, "PlotInfo_SelectedFile", selected, n))
            AddIfExists("Chart/" + setupsName + "/" + selected + ".tee");
    }
    if (keyValue(P, "FreqResponse_MicrophoneCompensationFile", v))
        AddCompensation("Microphone Compensation/", v);
    if (keyValue(P, "TuneEQ_CompensationFile", v))
        AddCompensation("Tune EQ/", v);
    if (keyValue(P, "ReferenceMeasFilename", v) && !v.IsEmpty())
        AddStoredPath(v);
    // A missing limit count counts as none. For each limit both the named curve and the window's
    // numbered file are tried; for example, window "A", limit 2 gives "LimitCurves/APlot2.ref".
    const long limits = std::max(0L, keyCount(P, "PlotTypeDlg_LimitNo"));
    for (long l = 1; l <= limits; ++l) {
        if (keyValue(P, "PlotTypeDlg_LimitFile", v, static_cast<int>(l)) && !v.IsEmpty())
            AddIfExists("LimitCurves/" + v);
        AddIfExists("LimitCurves/" + windowName + "Plot" + IntToString(static_cast<int>(l)) + ".ref");
    }
    return true;
}

bool CSetupExport::Collect(const Sources& sources)
{
    // The three lists start empty on each call, so a second Collect does not keep the names of the
    // first.
    m_folder = AddTrailingBackslash(forwardSlashes(sources.setupsFolder));
    m_names.clear();
    m_notFound.clear();
    m_outside.clear();

    struct Listed {
        CString setup;
        CString wizardFolder;
    };
    // The named setup is added without checking that it exists; Entries leaves it out later if it
    // is not a file.
    std::vector<Listed> setups = {{"SetupsMeasurement/" + sources.setupName + ".tvm", "WizardSteps/"}};
    Add(setups[0].setup);
    const CString temp = "SetupsMeasurement/temp/temp.tvm";
    if (Exists(temp)) {
        setups.push_back({temp, "WizardSteps/temp/"});
        Add(temp);
    }
    // The wizard text files of both setups are found by the first setup's title, not by the
    // temporary one's.
    const CString firstTitle = baseName(setups[0].setup);
    for (const Listed& s : setups)
        CollectFromSetup(s.setup, s.wizardFolder, firstTitle);
    if (!sources.correctionName.IsEmpty())
        for (const CString& f : FindFiles(m_folder + "Measurement System Correction/" + sources.correctionName +
                                          "*_Fs*.tvx"))
            Add("Measurement System Correction/" + f);
    if (!sources.addFileNamesFile.IsEmpty())
        AddIfExists("FilenameAdd/" + sources.addFileNamesFile);

    std::vector<CString> windows = sources.startupWindows;
    // The temporary window setup is always tried after the start-up windows, and one corrupt setup
    // ends the whole collection.
    windows.push_back("temp/temp");
    for (const CString& w : windows)
        if (!CollectFromPostProcessing(forwardSlashes(w)))
            return false;
    for (const CString& name : sources.openWindowTempSetups)
        Add("SetupsPostProcessing/temp/" + name + ".tvq");

    // One message for the measurements left out, the references of the post-processing setups
    // among them.
    if (!m_notFound.empty() || !m_outside.empty()) {
        CString text;
        if (!m_notFound.empty()) {
            text += "These measurement files were not found:\n\n";
            for (const CString& p : m_notFound)
                text += p + "\n";
        }
        if (!m_outside.empty()) {
            text += "These measurement files were not in the Tavelo setups dir:\n\n";
            for (const CString& p : m_outside)
                text += p + "\n";
        }
        text += "\nThey will not be exported with the setup.";
        AfxMessageBox(text);
    }
    return true;
}

std::vector<ZipArchive::Entry> CSetupExport::Entries() const
{
    // The setups and the windows' temporary setups were named without looking: a window whose
    // setup was never written has nothing to add.
    std::vector<ZipArchive::Entry> entries;
    for (const CString& name : m_names) {
        const std::string path = StoredPath::ToNative((m_folder + name).str());
        std::error_code ec;
        // The error_code form keeps a missing or unreadable path from throwing; such a name is
        // simply left out.
        if (std::filesystem::is_regular_file(path, ec))
            entries.push_back({name.str(), path});
    }
    return entries;
}

// The rows of the main frame's setup section whose values other parts of the program own (the
// sound-card setup, the level calibration, the levels window, the saving defaults, the excitation
// and the frame's own options): a read hands each value to its owner, a write takes it from there,
// so that what the user changed is what the next setup file holds.
#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include <QByteArrayView>

#include "core/CSavingDefaults.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/MixerSwitching.h"
#include "engine/ui/CLevelsWindow.h"
#include "shell/CMainFrame.h"

namespace {

// An integer value; a text that holds none gives `fallback`.
int toInt(const std::string& text, int fallback)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno != 0 || v < -2147483648LL || v > 2147483647LL)
        return fallback;
    return static_cast<int>(v);
}

std::string intText(long long v) { return std::to_string(v); }

// A value stays on its line: line breaks are stored the way the setup lines store them.
std::string oneLine(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\r' || text[i] == '\n')
            out += "{:+:}";
        else
            out += text[i];
    }
    return out;
}

// A setup text cut to at most `limit` characters at a character boundary of the bytes read, so
// that a text within the limit is held, and stored again, exactly as the file has it. UTF-8 is
// counted as a text field counts it (a character beyond the basic plane is two); any other text,
// such as the Latin-1 a Windows program writes, is one byte a character. Nothing is re-encoded:
// a decoding pass would turn every Latin-1 letter into a replacement character.
std::string cutToCharacters(const std::string& text, size_t limit)
{
    if (!QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8())
        return text.size() > limit ? text.substr(0, limit) : text;
    size_t at = 0;
    size_t count = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t units = bytes == 4 ? 2 : 1;
        if (count + units > limit)
            break;
        count += units;
        at += bytes;
    }
    return text.substr(0, at);
}

// The line of a key among the kept runs (null when the section holds none). The wizard's run
// (the first of the middle ones) holds texts of its own, never these rows.
std::string* findLine(std::vector<std::vector<std::string>>& runs, const std::string& prefix, size_t firstRun)
{
    for (size_t r = firstRun; r < runs.size(); ++r)
        for (std::string& line : runs[r])
            if (line.rfind(prefix, 0) == 0)
                return &line;
    return nullptr;
}

}  // namespace

struct CMainFrame::OwnedSetupRow {
    const char* key;    // as it stands between the brackets
    bool hardware;      // taken over only when the setup's hardware settings are
    std::function<void(const std::string&)> apply;
    std::function<std::string()> value;
};

std::vector<CMainFrame::OwnedSetupRow> CMainFrame::OwnedRows()
{
    CSoundCardSetup& card = CSoundCardSetup::Instance();
    CSoundCardSetup::Settings& sc = card.Values();
    CLevelCalibration& cal = CLevelCalibration::Instance();
    CSavingDefaults& saving = *m_savingDefaults;
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    std::vector<OwnedSetupRow> rows;
    auto add = [&rows](OwnedSetupRow row) { rows.push_back(std::move(row)); };
    add({"SCardExternalMixer", true, [&sc](const std::string& v) { sc.mixerMode = toInt(v, 0); },
         [&sc] { return intText(sc.mixerMode); }});
    add({"SCardExternalMixerPath", true, [&sc](const std::string& v) { sc.manufacturerMixerPath = v.c_str(); },
         [&sc] { return sc.manufacturerMixerPath.str(); }});
    // Both line-selection rows carry the one line-selection mode of the sound card.
    for (const char* key : {"MixerEnableLineSelection", "SCardEnableLineSelection"})
        add({key, true, [&card](const std::string& v) { card.SetMixerLineSelection(toInt(v, 0) != 0 ? 1 : 0); },
             [&card] { return intText(card.GetMixerLineSelection()); }});
    add({"SaveDefaults_bAddToFilename", false, [&saving](const std::string& v) { saving.addWord = toInt(v, 0) != 0; },
         [&saving, flag] { return flag(saving.addWord); }});
    add({"SaveDefaults_AddToFilenameIndex", false,
         [&saving](const std::string& v) { saving.addWordIndex = std::max(0, toInt(v, 0)); },
         [&saving] { return intText(saving.addWordIndex); }});
    // Normalising is what the program always does after reading a setup; the file keeps the choice made since.
    add({"SavingDefaults_bNormalizeWAV", false, [&saving](const std::string&) { saving.normaliseWav = true; },
         [&saving, flag] { return flag(saving.normaliseWav); }});
    add({"ShowLevels_bLinkLeftRight", false,
         [](const std::string& v) { CLevelsWindow::Instance().SetShowFlag(toInt(v, 0) != 0); },
         [flag] { return flag(CLevelsWindow::Instance().GetShowFlag()); }});
    // The name holds at most fifty characters, as Text Refreshing's field takes it: a longer one
    // from a setup file is cut there, or that dialog would refuse its own OK until the user
    // shortened a name they never typed.
    add({"Legend_strInitCurveTitle", false,
         [this](const std::string& v) {
             constexpr size_t kInitialCurveTitleLength = 50;
             m_strInitCurveTitle = cutToCharacters(v, kInitialCurveTitleLength).c_str();
         },
         [this] { return m_strInitCurveTitle.str(); }});
    // The file the "from file" excitation plays, as the settings page chose it. An empty one
    // stays empty: the setup is stored as it was read, and a run names the missing file.
    add({"Excitation_FromFileName", false,
         [this](const std::string& v) {
             m_strExcitationFile = v.c_str();
             CMeasurementSettings::Current().excitationFilePath = m_strExcitationFile;
         },
         [this] {
             m_strExcitationFile = CMeasurementSettings::Current().excitationFilePath;
             return m_strExcitationFile.str();
         }});
    add({"Level_VoltageRef", true, [&cal](const std::string& v) { cal.voltageReference = toInt(v, 0) == 1 ? 1 : 0; },
         [&cal] { return intText(cal.voltageReference == 1 ? 1 : 0); }});
    add({"SoundCard_Phantom", true,
         [&sc](const std::string& v) {
             sc.phantom = std::clamp(toInt(v, 1), 0, 3);
             SetAudioInterfaceMode(sc.phantom);
         },
         [&sc] { return intText(sc.phantom); }});
    // The word list a setup names: its words are the ones names get from now on.
    add({"SaveMeasDefault_AddFilenamesFile", false,
         [&saving](const std::string& v) {
             saving.wordListFile = v.c_str();
             if (!saving.wordListFile.IsEmpty())
                 saving.wordList = CSavingDefaultsDlg::ReadWordList(saving.wordListFile);
         },
         [&saving] { return saving.wordListFile.str(); }});
    add({"SaveMeasDefault_bSave2chWithSeparateFNames", false,
         [&saving](const std::string& v) { saving.twoChannelsSeparately = toInt(v, 0) != 0; },
         [&saving, flag] { return flag(saving.twoChannelsSeparately); }});
    add({"CounterWidth", false, [&saving](const std::string& v) { saving.counterWidth = std::max(0, toInt(v, 0)); },
         [&saving] { return intText(saving.counterWidth); }});
    add({"DisplayLevelsAndMixer", false, [this](const std::string& v) { m_bDisplayLevelsAndMixer = toInt(v, 0) != 0; },
         [this, flag] { return flag(m_bDisplayLevelsAndMixer); }});
    add({"UpdateMarkerXPosInAllViews", false, [this](const std::string& v) { m_nMarkerLink = toInt(v, 0); },
         [this] { return intText(m_nMarkerLink); }});
    return rows;
}

void CMainFrame::KeptLinesToOwners(bool hardwareApplied)
{
    EnsureKeptLines();
    for (const OwnedSetupRow& row : OwnedRows()) {
        if (row.hardware && !hardwareApplied)
            continue;
        const std::string prefix = std::string("[") + row.key + "]";
        for (auto* runs : {&m_keptMiddle, &m_keptTail}) {
            if (const std::string* line = findLine(*runs, prefix + "\t", runs == &m_keptMiddle ? 1 : 0)) {
                std::string value = line->substr(prefix.size() + 1);
                while (!value.empty() && value.back() == '\r')
                    value.pop_back();
                row.apply(value);
                break;
            }
        }
    }
}

void CMainFrame::OwnersToKeptLines()
{
    EnsureKeptLines();
    for (const OwnedSetupRow& row : OwnedRows()) {
        const std::string prefix = std::string("[") + row.key + "]\t";
        // Both line-selection rows and every other key stand once in the section.
        for (auto* runs : {&m_keptMiddle, &m_keptTail})
            if (std::string* line = findLine(*runs, prefix, runs == &m_keptMiddle ? 1 : 0)) {
                *line = prefix + oneLine(row.value());
                break;
            }
    }
}

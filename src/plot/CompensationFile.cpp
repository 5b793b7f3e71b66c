/*
 * Maps compensation curve names to files and back. CompensationFilePath expands a _MultiCh name to
 * the per-channel file, and GetCompensationFile adds the folder and checks that the file opens.
 * GroupCompensationNames folds runs of per-channel names into the single names the lists show.
 */
#include "plot/CompensationFile.h"

#include <cctype>
#include <fstream>
#include <string>

#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// "base_ch<n>": the base and n; false for another name.
bool SplitChannelName(const std::string& s, std::string& base, int& n)
{
    const size_t at = s.rfind("_ch");
    // At least one character must follow "_ch". rfind takes the last occurrence, so "a_ch_ch2"
    // splits into base "a_ch" and 2.
    if (at == std::string::npos || at + 3 >= s.size())
        return false;
    for (size_t i = at + 3; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    base = s.substr(0, at);
    n = std::stoi(s.substr(at + 3));
    return true;
}

}  // namespace

CString CompensationFolder(bool microphone)
{
    return CString(StoredPath::SetupsRoot()) + (microphone ? "Microphone Compensation/" : "Tune EQ/");
}

CString CompensationFilePath(const CString& name, int channel, bool addFolder, bool microphone)
{
    CString path = name;
    const int at = name.Find("_MultiCh");
    // The base must not be empty: a name that starts with "_MultiCh" is used unchanged.
    // "Mic_MultiCh1-2" for channel 1 becomes "Mic_ch2".
    if (at > 0)
        path = CString::Formatted("%s%s%d", name.Left(at).c_str(), "_ch", channel + 1);
    if (addFolder)
        path = CompensationFolder(microphone) + path + ".txt";
    return path;
}

bool GetCompensationFile(const CString& name, CString& path, int channel, bool microphone)
{
    path = CompensationFilePath(name, channel, true, microphone);
    std::ifstream in(StoredPath::Resolve(path.str()));
    if (!in) {
        // The tune-EQ curve reports itself with the microphone's text, as the program always has.
        AfxMessageBox("Microphone compensation is turned on, but no microphone compensation file is selected.\n"
                      "Turn off the microphone compensation or select a microphone compensation file in\n"
                      "Plot->Plot Type Settings->Frequency Response/Spectrum...",
                      MB_OK, 34547);
        return false;
    }
    return true;
}

std::vector<CString> GroupCompensationNames(const std::vector<CString>& names)
{
    std::vector<CString> out;
    for (size_t i = 0; i < names.size();) {
        std::string base;
        int n = 0;
        // A run starts only at a _ch1 name; a _ch2 with no _ch1 before it stays a single entry.
        if (SplitChannelName(names[i].str(), base, n) && n == 1) {
            size_t j = i + 1;
            int next = 2;
            std::string b2;
            int m = 0;
            // The run continues while the base matches and the numbers are consecutive: Mic_ch1,
            // Mic_ch2, Mic_ch3, Other gives Mic_MultiCh1-3, then Other.
            while (j < names.size() && SplitChannelName(names[j].str(), b2, m) && b2 == base && m == next) {
                ++j;
                ++next;
            }
            out.push_back(CString::Formatted("%s_MultiCh1-%d", base.c_str(), next - 1));
            i = j;
            continue;
        }
        out.push_back(names[i]);
        ++i;
    }
    return out;
}

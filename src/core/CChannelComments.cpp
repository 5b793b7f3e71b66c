/*
 * Holds a fixed array of channel comments, writes and reads them as one setup line each, and lets
 * one comments dialog at a time edit a set through a runner that the user interface installs.
 */
#include "core/CChannelComments.h"

#include <istream>
#include <limits>
#include <ostream>
#include <string>

#include "core/SetupLines.h"

bool CChannelComments::SetComment(const char* text, int channel)
{
    if (channel < 0 || channel >= kChannels)
        return false;
    m_comments[static_cast<size_t>(channel)] = CString(text);
    return true;
}

const char* CChannelComments::GetComment(int channel) const
{
    if (channel < 0 || channel >= kChannels)
        return "";
    return m_comments[static_cast<size_t>(channel)].c_str();
}

CString CChannelComments::GetCommentString(int channel) const { return CString(GetComment(channel)); }

void CChannelComments::ClearAll()
{
    for (CString& c : m_comments)
        c.Empty();
}

void CChannelComments::WriteToSetup(std::ostream& os) const
{
    WriteSetupInt("number_of_comments", kChannels, os);
    for (const CString& c : m_comments) {
        CString line = c;
        // CRLF is replaced before a lone LF so that a CRLF break becomes one marker rather than a
        // carriage return followed by a marker.
        line.Replace("\r\n", "{:+:}");
        line.Replace("\n", "{:+:}");
        os << line.str() << '\n';
    }
}

bool CChannelComments::ReadFromSetup(std::istream& is)
{
    const int stored = ReadNextSetupInt(is);
    is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');   // the rest of the count line
    // A negative stored count reads no lines and returns false.
    const int count = stored > kChannels ? kChannels : stored;
    std::array<CString, kChannels> read = m_comments;   // nothing changes unless all lines read
    for (int k = 0; k < count; ++k) {
        std::string line;
        if (!std::getline(is, line))
            throw InvalidConfigFileException();
        // Lines saved with CRLF endings leave no carriage return in the comment.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        read[static_cast<size_t>(k)] = DecodeSetupLineBreaks(CString(std::move(line)));
    }
    m_comments = read;
    return stored == kChannels;
}

namespace {

CChannelComments::DialogRunner& dialogRunner()
{
    static CChannelComments::DialogRunner runner;
    return runner;
}

// The set whose dialog is open: one comments dialog at a time.
CChannelComments* openDialog = nullptr;

}  // namespace

void CChannelComments::SetDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

bool CChannelComments::ShowDialog(CWnd* parent)
{
    // A second call while a dialog runs, including one made from inside the runner, returns false
    // without running anything.
    if (openDialog || !dialogRunner())
        return false;
    openDialog = this;
    // Clears the open marker when the runner returns or throws, so a failed dialog does not block
    // later ones.
    struct Closing {
        ~Closing() { openDialog = nullptr; }
    } closing;
    dialogRunner()(*this, parent);
    return true;
}

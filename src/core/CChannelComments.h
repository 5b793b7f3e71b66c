#pragma once
// One free-text comment per input channel. The sound-card setup keeps the set the measurement
// dialog edits and the saving defaults keep another; a finished run copies a set into its
// channel records. Stored in measurement setups.
#include <array>
#include <functional>
#include <iosfwd>

#include "platform/CString.h"

class CWnd;

class CChannelComments {
public:
    static constexpr int kChannels = 24;

    CChannelComments() = default;
    CChannelComments(const CChannelComments&) = default;
    CChannelComments& operator=(const CChannelComments&) = default;
    virtual ~CChannelComments() = default;

    // channel counts from 0; false (nothing stored) outside 0..23.
    bool SetComment(const char* text, int channel);
    // "" outside 0..23.
    const char* GetComment(int channel) const;
    CString GetCommentString(int channel) const;
    void ClearAll();

    // "[number_of_comments]" TAB 24, then one line per comment in channel order. Line breaks
    // inside a comment are written as "{:+:}" so that each comment keeps its one line.
    void WriteToSetup(std::ostream& os) const;
    // Reads the count (above 24 taken as 24) and that many comment lines; comments beyond the
    // count keep their values. True when the count was 24. Throws InvalidConfigFileException
    // when the section cannot be read.
    bool ReadFromSetup(std::istream& is);

    // Runs the comments dialog on this set; false when a comments dialog is already open (or no
    // dialog is installed).
    bool ShowDialog(CWnd* parent);
    // The dialog of the user interface: edits the set, returns when it closes.
    using DialogRunner = std::function<void(CChannelComments& comments, CWnd* parent)>;
    static void SetDialogRunner(DialogRunner runner);

private:
    std::array<CString, kChannels> m_comments;
};

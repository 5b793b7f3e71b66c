#pragma once
// The program-wide saving defaults: folder, master file name, file type, automatic numbering,
// title, channel comments and the cyclic list of words added to names. The Saving Defaults
// dialog edits one instance; the file-name manager of the document copies it before each save.
#include <functional>
#include <iosfwd>

#include "core/CChannelComments.h"
#include "platform/CString.h"

class CSavingDefaults {
public:
    CString folder;                   // may begin with "$(Setups)"
    CString masterFileName = "Measurement";
    int fileType = 0;                 // 0 tvx, 1 tvt, 2 wav, 3 tim, 4 txt
    CString multiChannelTag;
    int counterStart = 0;
    int counterStop = 0;
    int counter = 0;
    int previousCounter = 0;
    int counterWidth = 0;
    bool autoNumbering = true;
    CString title;
    bool normaliseWav = false;
    bool addWord = false;
    int addWordIndex = 0;
    CString wordList = "LS|LR|TR";    // words separated by "|"
    CString wordListFile;             // the file of the words, in "FilenameAdd/" ("" for none)
    bool multiChannelWavInOneFile = true;
    bool saveProcessedCopy = false;
    bool twoChannelsSeparately = false;
    CChannelComments comments;        // the default comments of new channel records
    int folderMode = 0;               // 0 dynamic (from each setup), 1 static (from the profile)
    int fileNameMode = 1;             // the same for the master file name

    // Shows the Saving Defaults dialog; true after OK. Unset: as if cancelled.
    std::function<bool()> showDialog;

    // The stored folder when it can be read and written. With ask, a missing folder is offered
    // for creation (and the dialog shown when that fails); without, a missing one gives "".
    CString GetFolder(bool ask);
    // The current word when "Add:" is on, else "".
    CString GetAddWord() const;
    // The counter for the next name; past the stop value it restarts at the start value (the
    // dialog shows the restart, and ok turns false when the user cancels it).
    int GetCounterForName(bool& ok);
    int StepCounter();
    void StepAddWord();
    int GetCounter() const { return counter; }
    void SetCounter(int value);

    // The saving-defaults section of a measurement setup; the static name and folder also go to
    // the profile. WriteSetup answers whether the stream is still good.
    bool WriteSetup(std::ostream& os) const;
    // What reading a setup depends on outside these values.
    struct ReadContext {
        bool runOnce = false;        // "/R": no automatic numbering
        bool keepNames = false;      // a view keeps the saving names during its setup load
        CString resultFile;          // "/F" on the first setup load at start-up, else empty
    };
    // False (values as far as read) when the section is damaged.
    bool ReadSetup(std::istream& is, const ReadContext& context);
    // What the command line makes of values a setup gave (the last step of ReadSetup): no
    // numbering for a run-and-exit, and the result file's folder, name and type.
    void ApplyCommandLine(const ReadContext& context);
    // The values ApplyCommandLine decides (numbering, folder, name, type), taken from another.
    void TakeCommandLineValuesFrom(const CSavingDefaults& other);
};

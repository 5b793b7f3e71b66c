#pragma once
// The document's working copy of the saving defaults: it holds the file names of the next save,
// builds channel file names and asks the user for names through the save dialogs.
#include <functional>

#include "platform/CString.h"

class CMeasurement;
class CSavingDefaults;

class CFileNameManager {
public:
    int fileType = 0;
    CString folder;
    CString name;
    CString fileName1;
    CString fileName2;
    CString comments[24];
    CString multiChannelTag;
    CString title;
    bool deleteAfterSave = false;
    int autoNumberIndex = -1;
    // Which channel a save writes (-1 all) and the save options taken from the defaults.
    int channelToSave = -1;
    bool multiChannelWavInOneFile = true;
    bool saveProcessedCopy = false;
    bool normaliseWav = false;

    // The defaults the names are built from (null until SetSavingDefaults).
    CSavingDefaults* defaults = nullptr;
    // Shows the save dialog of a channel mode (1, 2 or 3) on this manager; true after OK. The
    // GUI installs the dialogs; unset, nothing can be asked.
    std::function<bool(int channelMode, CFileNameManager& manager)> showSaveDialog;

    bool SetSavingDefaults(CSavingDefaults* defaults);
    bool AskFileNames(int channelMode, bool show);
    // The file name of a channel for a channel mode, built from the defaults; "" when the
    // defaults' counter could not be given (the user cancelled the restart).
    CString BuildMultiChannelFileName(int channelMode, int channel, const CString& folder);
    bool BuildMultiChannelFileName(int channelMode, int channel, const CString& folder, CString& out);
    bool AppendFileTypeExtension(CString& name);
    static CString StripFileTypeExtension(const CString& name);
    void TakeFileNamesFrom(const CMeasurement& measurement);
    // The extension of the file type; a type outside the table counts as the binary type.
    const char* GetExtension() const;
};

#pragma once
// The level-compensation curves of the frequency response: text files in "Microphone
// Compensation/" and "Tune EQ/" of the setups folder. A multi-channel set is the files
// base_ch1, base_ch2, ... and is listed and stored as one name, base_MultiCh1-N.
#include <vector>

#include "platform/CString.h"

// The file of `name` for a channel (0-based): a multi-channel name picks base_ch<channel + 1>;
// with `addFolder` the setups folder's compensation folder and ".txt" are added.
CString CompensationFilePath(const CString& name, int channel, bool addFolder, bool microphone);

// The whole path, checked: false after the message when the file cannot be opened.
bool GetCompensationFile(const CString& name, CString& path, int channel, bool microphone);

// The names of a folder's curves (without extension, sorted) as the lists show them: each run of
// base_ch1 ... base_chN becomes one entry base_MultiCh1-N.
std::vector<CString> GroupCompensationNames(const std::vector<CString>& names);

// The folder of the microphone or tune-EQ curves, ending in a slash.
CString CompensationFolder(bool microphone);

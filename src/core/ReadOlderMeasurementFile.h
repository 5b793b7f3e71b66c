#pragma once
// Reader of the text measurement file (".tvt") and of version 1 of the binary measurement file
// (".tvx"); the branch is chosen by the file name's last three letters. Everything the file
// states about its own size (comment length, sequence order) is checked against the file.
#include "mlib/M.h"
#include "platform/CString.h"

// Result codes.
enum : int {
    kOlderFileRead = 0,
    kOlderFileCannotOpen = 1,
    kOlderFileNotBinary = 2,
    kOlderFileBadBinaryVersion = 3,
    kOlderFileNotText = 4,
    kOlderFileBadTextVersion = 5,
    kOlderFileOtherError = 6,   // unknown extension, or a file shorter than it says
};

// format: the row [sequence order, averages, channel, maximum recording level, recording bits,
// playing bits]; data: the samples as a column.
int ReadOlderMeasurementFile(const CString& fileName, mlib::M<double>& format, CString& comment,
                             double& samplingFrequency, mlib::M<double>& data);

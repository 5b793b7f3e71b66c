#pragma once
// What a name must be to store a setup under it, and the texts that refuse it. An underscore
// makes a level of the setup tree, so a name may not end with one; a comma separates names in
// lists, so it may not occur at all.
#include <vector>

#include "platform/CString.h"

class StoreSetupRules {
public:
    // The refusal of a measurement setup name, or empty when it may be used.
    static CString CheckMeasurementName(const CString& name);
    // The refusal of a post-processing name typed beside a measurement setup's.
    static CString CheckPostProcNameBesideMeasurement(const CString& name);
    // The refusal of a name in the post-processing store dialog.
    static CString CheckPostProcName(const CString& name);
    // The index of the first window title that another window also has, or -1. Titles are setup
    // names, and setup files are found without regard to case: "A" and "a" would store into one
    // file, so they count as the same title.
    static int FirstDuplicateTitle(const std::vector<CString>& titles);
    static CString DuplicateTitleMessage(const CString& title);
    // "You have specified a new <kind> setup name, but '<name>' already exists. ..."
    static CString OverwriteQuestion(const CString& kind, const CString& name);
    // Whether a setup file can be opened for reading (a leading "$(Setups)" expanded).
    static bool SetupFileExists(const CString& path);
};

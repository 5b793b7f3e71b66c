#pragma once
// The setups of one folder as the selection dialogs show them: the names (without extension) of
// the non-empty files with the folder's extension, and the rules that tie a name picked in the
// setup tree to an entry of the list.
#include <vector>

#include "platform/CString.h"

class SetupList {
public:
    // Names of the non-empty files folder + "*." + ext, without folder and extension, sorted in
    // byte order. A leading "$(Setups)" of the folder is expanded.
    static std::vector<CString> List(const CString& folder, const CString& ext);

    // The entry equal to the name (case ignored), or -1.
    static int FindExact(const std::vector<CString>& entries, const CString& name);

    // The entry a leaf of the tree selects: the equal one when there is one; only without it the
    // first entry beginning with the name (case ignored), from the second entry on and then the
    // first, so a leaf "A" beside "AB" never picks "AB".
    static int EntryForTreeName(const std::vector<CString>& entries, const CString& name);
};

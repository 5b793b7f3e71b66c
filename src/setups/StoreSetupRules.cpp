/*
 * Each name check tries its rules in a fixed order and returns the first refusal, or an empty text
 * when the name passes. Beside these, duplicate window titles are found, the refusal and overwrite
 * texts are built, and a setup file's presence is tested by opening it.
 */
#include "setups/StoreSetupRules.h"

#include <fstream>

#include "framework/AfxStrings.h"
#include "platform/StoredPath.h"

CString StoreSetupRules::CheckMeasurementName(const CString& name)
{
    // Only the empty-name refusal comes from the string resources; the others are written here.
    if (name.IsEmpty())
        return AfxLoadString(62495);
    // Only the last character counts: "A_B" passes, making two tree levels, while "A_" is refused.
    if (name.Right(1) == "_")
        return "The setup name cannot end with underscore '_'. Please remove this from the setup name.";
    if (name.Find(',') >= 0)
        return "The setup name cannot contain comma. Please remove all commas (',') from the setup name.";
    return CString();
}

CString StoreSetupRules::CheckPostProcNameBesideMeasurement(const CString& name)
{
    // Unlike the other two checks, an empty name passes here.
    if (name.Right(1) == "_")
        return "The post-processing setup name cannot end with underscore '_', please remove this from the name.";
    if (name.Find(',') >= 0)
        return "The post-processing setup name cannot contain comma. Please remove all commas (',') from the setup "
               "name.";
    return CString();
}

CString StoreSetupRules::CheckPostProcName(const CString& name)
{
    if (name.IsEmpty())
        return AfxLoadString(62494);
    if (name.Right(1) == "_")
        return "The setup name cannot end with underscore '_', please remove this from the name.";
    if (name.Find(',') >= 0)
        return "The setup name cannot contain comma. Please remove all commas (',') from the setup name.";
    return CString();
}

int StoreSetupRules::FirstDuplicateTitle(const std::vector<CString>& titles)
{
    // Compares every pair and returns the lower index of the first pair found: {"x", "A", "a",
    // "X"} gives 0, since "x" matches "X" first.
    for (size_t i = 0; i < titles.size(); ++i)
        for (size_t j = i + 1; j < titles.size(); ++j)
            if (titles[i].CompareNoCase(titles[j]) == 0)
                return static_cast<int>(i);
    return -1;
}

CString StoreSetupRules::DuplicateTitleMessage(const CString& title)
{
    return "Error. One or more of the windows have the same title: \"" + title +
           "\" \nTo save a setup properly, the windows must have unique titles.\nExit this dialog and type a new "
           "window title from\n'Window->Store Post-processing As...'.\n\n (Note: Each of the windows have their "
           "individual post-processing setup.\n The title is given by the post-processing name.)\n\nIf you would "
           "like to store only one window in your setup, exit this dialog and close the windows you do not "
           "want,then store the measurement setup.";
}

CString StoreSetupRules::OverwriteQuestion(const CString& kind, const CString& name)
{
    CString text;
    AfxFormatString2(text, 62497, kind.c_str(), name.c_str());
    return text;
}

bool StoreSetupRules::SetupFileExists(const CString& path)
{
    // A file that exists but cannot be opened counts as absent.
    std::ifstream in(StoredPath::Resolve(path.str()));
    return in.is_open();
}

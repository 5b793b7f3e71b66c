#include "core/CSavingDefaults.h"

#include <unistd.h>

#include <vector>

#include "core/FileUtilities.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

std::vector<CString> splitWords(const CString& list)
{
    std::vector<CString> words;
    CString word;
    for (int i = 0; i < list.GetLength(); ++i) {
        if (list[i] == '|') {
            words.push_back(word);
            word.Empty();
        } else {
            word += list[i];
        }
    }
    words.push_back(word);
    return words;
}

bool accessible(const CString& folder)
{
    const std::string native = StoredPath::Resolve(folder.str());
    return !native.empty() && ::access(native.c_str(), R_OK | W_OK | X_OK) == 0;
}

}  // namespace

CString CSavingDefaults::GetFolder(bool ask)
{
    // A user who keeps failing to create the path and cancelling the dialog gets the folder back
    // as stored rather than a loop without end.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (accessible(folder))
            return folder;
        if (!ask)
            return CString();
        CString text;
        text.Format("The saving defaults path %s does not exist, or it cannot be accessed.  Do you want to create this "
                    "path?\n\nTo set a new path, go to 'Measurement->Saving Defaults...'.",
                    StoredPath::ExpandSetupsMacro(folder.str()).c_str());
        if (AfxMessageBox(text, MB_YESNO) != IDYES)
            return folder;
        if (CreateFolderPath(folder))
            return folder;
        AfxMessageBox("Could not create the path. Please make sure it is valid");
        if (!showDialog || !showDialog())
            return folder;
    }
    return folder;
}

CString CSavingDefaults::GetAddWord() const
{
    if (!addWord)
        return CString();
    const std::vector<CString> words = splitWords(wordList);
    return addWordIndex >= 0 && addWordIndex < static_cast<int>(words.size()) ? words[addWordIndex] : CString();
}

int CSavingDefaults::GetCounterForName(bool& ok)
{
    ok = true;
    if (autoNumbering && counter > counterStop) {
        counter = counterStart;
        StepAddWord();
        ok = showDialog && showDialog();
    }
    return counter;
}

int CSavingDefaults::StepCounter()
{
    previousCounter = counter;
    if (autoNumbering)
        return ++counter;
    StepAddWord();
    return counter;
}

void CSavingDefaults::StepAddWord()
{
    if (!addWord)
        return;
    const int n = static_cast<int>(splitWords(wordList).size());
    addWordIndex = n > 0 ? (addWordIndex + 1) % n : 0;
}

void CSavingDefaults::SetCounter(int value)
{
    previousCounter = counter;
    counter = value;
}

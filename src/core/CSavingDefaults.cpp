/*
 * Keeps the saving defaults' folder, counter and add-word state, and moves them to and from the
 * saving-defaults section of a measurement setup. GetFolder checks the stored folder against the
 * file system and, when asked, takes the user through creating it or reopening the dialog through
 * showDialog. GetCounterForName, StepCounter and StepAddWord share counter, previousCounter and
 * addWordIndex. With numbering on, the counter steps; with it off, or when the counter wraps, the
 * word index steps instead. ReadSetup reads the whole section into locals before assigning
 * anything, then hands the result to ApplyCommandLine.
 */
#include "core/CSavingDefaults.h"

#include <unistd.h>

#include <istream>
#include <ostream>
#include <vector>

#include "core/CChannelInfo.h"
#include "core/SetupLines.h"
#include "platform/ProfileStore.h"

#include "core/FileUtilities.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// Splits at every '|' and keeps empty pieces, so "LS||TR" gives "LS", "" and "TR", and an empty
// list gives one empty word; the count is therefore at least one.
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

// A folder counts only when its resolved path is not empty and the process may read, write and
// enter it, so a folder that exists but is read-only fails as well.
bool accessible(const CString& folder)
{
    const std::string native = StoredPath::Resolve(folder.str());
    return !native.empty() && ::access(native.c_str(), R_OK | W_OK | X_OK) == 0;
}

}  // namespace

CString CSavingDefaults::GetFolder(bool ask)
{
    // No folder chosen: the caller saves into the setups folder; there is nothing to create.
    if (folder.IsEmpty())
        return CString();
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
        // Answering No returns the stored folder unchanged rather than "", even though it was
        // found inaccessible.
        if (AfxMessageBox(text, MB_YESNO) != IDYES)
            return folder;
        if (CreateFolderPath(folder))
            return folder;
        AfxMessageBox("Could not create the path. Please make sure it is valid");
        // After a failed creation the dialog is offered so another folder can be chosen, and the
        // next pass checks folder again, which the dialog may have changed; with no dialog, or on
        // cancel, the stored folder comes back.
        if (!showDialog || !showDialog())
            return folder;
    }
    return folder;
}

// The list is split anew on each call, so an index left past the end of an edited list gives ""
// instead of reading out of range: index 3 with "LS|LR|TR" gives "".
CString CSavingDefaults::GetAddWord() const
{
    if (!addWord)
        return CString();
    const std::vector<CString> words = splitWords(wordList);
    return addWordIndex >= 0 && addWordIndex < static_cast<int>(words.size()) ? words[addWordIndex] : CString();
}

// ok turns false only when a wrap shows the dialog and it is cancelled or unset. Example: start 1,
// stop 3, counter 4 with numbering on: counter becomes 1, the add word steps to the next one, and
// 1 is returned.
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

// previousCounter keeps the value before the step. With numbering on the counter grows by one;
// with it off the counter stays and the added word cycles instead, so successive names can still
// differ when "Add:" is on.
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
    // Cycles through the words: with three words, index 2 steps to 0.
    addWordIndex = n > 0 ? (addWordIndex + 1) % n : 0;
}

void CSavingDefaults::SetCounter(int value)
{
    previousCounter = counter;
    counter = value;
}

// The entries go out in the same order that ReadSetup reads them back. The profile copies are
// written only in the static modes (mode 1), the same modes in which ReadSetup takes name and
// folder from the profile.
bool CSavingDefaults::WriteSetup(std::ostream& os) const
{
    ProfileStore& profile = ProfileStore::instance();
    if (fileNameMode == 1)
        profile.WriteProfileString("Tavelo", "SaveMeasurementsFilenameReg", masterFileName.c_str());
    if (folderMode == 1)
        profile.WriteProfileString("Tavelo", "SaveMeasurementsFolderReg", folder.c_str());
    WriteSetupBool("UseAutoNumbering", autoNumbering, os);
    WriteSetupEntry("MasterFilename", masterFileName, os);
    WriteSetupEntry("Multichanneltag", multiChannelTag, os);
    WriteSetupInt("FileType", fileType, os);
    WriteSetupInt("NameCountMin", counterStart, os);
    WriteSetupInt("NameCountMax", counterStop, os);
    WriteSetupInt("NameCount", counter, os);
    WriteSetupEntry("Folder", folder, os);
    WriteSetupString("Title", title, os);
    comments.WriteToSetup(os);
    return os.good();
}

bool CSavingDefaults::ReadSetup(std::istream& is, const ReadContext& context)
{
    ProfileStore& profile = ProfileStore::instance();
    try {
        SkipSetupKey(is);
        const bool numbering = ReadSetupBool(is);
        CheckSetupStream(is);
        const CString name = ReadNextSetupString(is);
        const CString tag = ReadNextSetupString(is);
        const int type = ReadNextSetupInt(is);
        const int start = ReadNextSetupInt(is);
        const int stop = ReadNextSetupInt(is);
        const int count = ReadNextSetupInt(is);
        const CString dir = ReadNextSetupString(is);
        const CString readTitle = ReadNextSetupString(is);
        // Comments are read into a copy, and every other value into a local, so that a throw
        // partway through leaves all fields as they were.
        CChannelComments readComments = comments;
        readComments.ReadFromSetup(is);

        autoNumbering = numbering;
        // With keepNames, name and folder stay as they are; otherwise a static mode takes the
        // profile value, using the setup's value as the default when the profile has none.
        if (!context.keepNames) {
            masterFileName = fileNameMode == 1
                                 ? CString(profile.GetProfileString("Tavelo", "SaveMeasurementsFilenameReg", name.c_str()))
                                 : name;
            folder = folderMode == 1
                         ? CString(profile.GetProfileString("Tavelo", "SaveMeasurementsFolderReg", dir.c_str()))
                         : dir;
        }
        multiChannelTag = tag;
        // A damaged setup may hold any number: the table has five types.
        fileType = type >= 0 && type < kFileTypeCount ? type : 0;
        counterStart = start;
        counterStop = stop;
        counter = count;
        // The stored title has its line breaks encoded; they are restored here.
        title = DecodeSetupLineBreaks(readTitle);
        comments = readComments;

        ApplyCommandLine(context);
    } catch (const std::exception&) {
        // A parse failure sets failbit so that the caller's stream shows the damage; fields are
        // assigned only after every read succeeded.
        is.setstate(std::ios::failbit);
        return false;
    } catch (const InvalidConfigFileException&) {
        is.setstate(std::ios::failbit);
        return false;
    }
    // A good read may still leave eof set, so only badbit counts as failure here.
    return !is.bad();
}

void CSavingDefaults::ApplyCommandLine(const ReadContext& context)
{
    if (context.runOnce)
        autoNumbering = false;
    if (!context.resultFile.IsEmpty()) {
        const CString& r = context.resultFile;
        // sep ends at the last separator of either kind, so "C:\data/run1.x" gives folder
        // "C:\data" and name "run1.x". With no separator the folder is empty and the whole text is
        // the name.
        int sep = -1;
        for (int i = 0; i < r.GetLength(); ++i)
            if (r[i] == '\\' || r[i] == '/')
                sep = i;
        folder = sep >= 0 ? r.Left(sep) : CString();
        masterFileName = r.Mid(sep + 1);
        const int dot = masterFileName.ReverseFind('.');
        int t = 0;
        // Only an extension found in FileTypeExtensions, compared without case, sets fileType to
        // its index and is removed from the name; an unknown one such as ".dat" stays in the name
        // and leaves fileType as it was.
        if (dot >= 0) {
            const CString ext = masterFileName.Mid(dot + 1);
            for (t = 0; t < kFileTypeCount; ++t)
                if (ext.CompareNoCase(FileTypeExtensions[t]) == 0)
                    break;
            if (t < kFileTypeCount) {
                fileType = t;
                masterFileName = masterFileName.Left(dot);
            }
        }
    }
}

// Copies exactly the four values that ApplyCommandLine may change.
void CSavingDefaults::TakeCommandLineValuesFrom(const CSavingDefaults& other)
{
    autoNumbering = other.autoNumbering;
    folder = other.folder;
    masterFileName = other.masterFileName;
    fileType = other.fileType;
}

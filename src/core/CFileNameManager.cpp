/*
 * Fills the manager from saving defaults, builds per-channel file names from the working name, the
 * defaults' word and counter and the file-type extension table, and adds or strips known
 * extensions. AskFileNames turns the names into ones relative to their folder, runs the installed
 * dialog callback, then takes the folder back from the edited first name. SetSavingDefaults has to
 * run before the counter and the added word can take part in the names.
 */
#include "core/CFileNameManager.h"

#include "core/CChannelInfo.h"
#include "core/CMeasurement.h"
#include "core/CSavingDefaults.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

bool endsWith(const CString& text, const CString& tail)
{
    // A case-sensitive suffix test.
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()) == tail;
}

CString withoutTrailingSeparator(CString path)
{
    // Every trailing separator is removed, so "a//" gives "a".
    while (!path.IsEmpty() && StoredPath::IsSeparator(path[path.GetLength() - 1]))
        path = path.Left(path.GetLength() - 1);
    return path;
}

// The folder part of a path, with its trailing separator.
CString folderOf(const CString& path)
{
    // For "C:\x\y.tvx" this gives "C:\x\"; a bare name gives "".
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (StoredPath::IsSeparator(path[i]))
            return path.Left(i + 1);
    return CString();
}

}  // namespace

const char* CFileNameManager::GetExtension() const
{
    // Any type outside the table falls back to index 0.
    return FileTypeExtensions[fileType >= 0 && fileType < kFileTypeCount ? fileType : 0];
}

bool CFileNameManager::SetSavingDefaults(CSavingDefaults* d)
{
    if (!d)
        return false;
    defaults = d;
    folder = d->GetFolder(true);
    // An empty folder in the defaults is replaced by the setups root.
    if (folder.IsEmpty())
        folder = CString(StoredPath::SetupsRoot());
    name = d->masterFileName;
    multiChannelTag = d->multiChannelTag;
    fileType = d->fileType >= 0 && d->fileType < kFileTypeCount ? d->fileType : 0;   // a damaged setup may hold any number
    // Built paths use "/"; stored ones may carry "\", which every reader accepts.
    const CString path = withoutTrailingSeparator(folder) + "/" + name + "." + GetExtension();
    // Both names start out identical; channel mode 2 uses the second one for channel 1.
    fileName1 = path;
    fileName2 = path;
    for (int c = 0; c < 24; ++c)
        comments[c] = d->comments.GetCommentString(c);
    title = d->title;
    autoNumberIndex = -1;
    multiChannelWavInOneFile = d->multiChannelWavInOneFile;
    saveProcessedCopy = d->saveProcessedCopy;
    normaliseWav = d->normaliseWav;
    return true;
}

bool CFileNameManager::BuildMultiChannelFileName(int channelMode, int channel, const CString& dir, CString& out)
{
    CString suffix;
    if (defaults && defaults->autoNumbering) {
        CString format = "_%d";
        // A counter width of 3 builds "_%03d", so counter 7 becomes "_007"; widths above 9 are
        // capped at 9.
        if (defaults->counterWidth > 0)
            format.Format("_%%0%dd", defaults->counterWidth < 9 ? defaults->counterWidth : 9);
        bool ok = true;
        const int n = defaults->GetCounterForName(ok);
        // If the counter cannot be obtained, the build fails and out is left untouched.
        if (!ok)
            return false;
        suffix.Format(format.c_str(), n);
    }
    const CString base = (defaults ? defaults->GetAddWord() : CString()) + suffix;

    CString head;
    CString tail;
    // Mode 1 uses the first file name plus the base. Mode 2 uses fileName2 for channel 1 and
    // fileName1 for the others, adding the tag and the 1-based channel number. Mode 3 uses dir
    // plus the bare name. Any other mode leaves head and tail empty, so the result is only "." and
    // the extension.
    switch (channelMode) {
    case 1:
        head = StripFileTypeExtension(fileName1);
        tail = base;
        break;
    case 2:
        head = StripFileTypeExtension(channel == 1 ? fileName2 : fileName1);
        tail.Format("%s%d%s", multiChannelTag.c_str(), channel + 1, base.c_str());
        break;
    case 3:
        head = withoutTrailingSeparator(dir) + "/" + StripFileTypeExtension(name);
        tail.Format("%s%d%s", multiChannelTag.c_str(), channel + 1, base.c_str());
        break;
    default: break;
    }
    // A head that already ends with the tail is not extended again, so building twice does not
    // double the suffix.
    out = endsWith(head, tail) ? head : head + tail;
    out += ".";
    out += GetExtension();
    return true;
}

CString CFileNameManager::BuildMultiChannelFileName(int channelMode, int channel, const CString& dir)
{
    CString out;
    return BuildMultiChannelFileName(channelMode, channel, dir, out) ? out : CString();
}

bool CFileNameManager::AppendFileTypeExtension(CString& path)
{
    // A path that already ends with any known extension is left unchanged, and false is returned.
    for (int t = 0; t < kFileTypeCount; ++t)
        if (endsWith(path, CString(".") + FileTypeExtensions[t]))
            return false;
    // An invalid file type is reported to the user and reset to 0 before the extension is added.
    if (fileType < 0 || fileType >= kFileTypeCount) {
        CString text;
        text.Format("Unknown filetype, using %s", "Tavelo Binary files (*.tvx)");
        AfxMessageBox(text);
        fileType = 0;
    }
    path += ".";
    path += GetExtension();
    return true;
}

CString CFileNameManager::StripFileTypeExtension(const CString& path)
{
    // Only the first matching extension, in table order, is removed, and only once.
    for (int t = 0; t < kFileTypeCount; ++t) {
        const CString ext = CString(".") + FileTypeExtensions[t];
        if (endsWith(path, ext))
            return path.Left(path.GetLength() - ext.GetLength());
    }
    return path;
}

void CFileNameManager::TakeFileNamesFrom(const CMeasurement& m)
{
    fileName1 = m.GetFile(0).GetPath();
    fileName2 = m.GetFile(1).GetPath();
}

bool CFileNameManager::AskFileNames(int channelMode, bool show)
{
    (void)show;
    if (channelMode < 1 || channelMode > 3)
        return false;
    // Extensions are added first, so that the folder split and the dialog see complete names.
    AppendFileTypeExtension(fileName1);
    AppendFileTypeExtension(fileName2);
    folder = folderOf(fileName1);
    // fileName2 is made relative only when it lives in the same folder as fileName1; otherwise it
    // keeps its full path.
    if (!folder.IsEmpty()) {
        fileName1 = fileName1.Mid(folder.GetLength());
        if (folderOf(fileName2) == folder)
            fileName2 = fileName2.Mid(folder.GetLength());
    }
    // Without an installed dialog nothing can be asked, and the result is false.
    if (!showSaveDialog || !showSaveDialog(channelMode, *this))
        return false;
    // In mode 3 the folder stays as the dialog left it. Otherwise it is taken from the edited
    // first name with the setups macro expanded, and a bare name keeps the earlier folder.
    if (channelMode != 3) {
        const CString dir = folderOf(fileName1);
        if (!dir.IsEmpty())
            folder = CString(StoredPath::ExpandSetupsMacro(dir.str()));
    }
    return true;
}

/*
 * Pieces shared by the measurement save dialogs: the type names, the filter, splitting off the
 * name and extension, and a preset step that fills a dialog's file structure from a suggested
 * name. FilterIndexForName and ExtensionOf both work on NameWithoutFolder's result.
 */
#include "core/ui/SaveDialogCommon.h"

#include "core/ui/SaveDialogManager.h"
#include "framework/AfxStrings.h"
#include "framework/CFileDialog.h"
#include "framework/CWnd.h"
#include "platform/StoredPath.h"

namespace save_dialogs {

const char* const kFileTypeNames[5] = {
    "Tavelo Binary Files (*.tvx)", "Tavelo Text Files (*.tvt)", "16-bit WAV Files (*.wav)", "MLSSA Files (*.tim)",
    "Text files (*.txt)",
};

const char* const kFilter =
    "Tavelo Binary Files (*.tvx)|*.tvx|Tavelo Text Files (*.tvt)|*.tvt|16-bit WAV Files (*.wav)|*.wav|"
    "MLSSA Files (*.tim)|*.tim|Supported files (*.tvx,*.tvt,*.wav,*.tim)|*.tvx;*.tvt;*.wav;*.tim||";

enum : unsigned { kChangesNotApplied = 62505 };

CString NameWithoutFolder(const CString& path)
{
    // Scans back from the end to the last separator; with none, the whole path is returned
    // unchanged.
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (StoredPath::IsSeparator(path[i]))
            return path.Mid(i + 1);
    return path;
}

CString ExtensionOf(const CString& path)
{
    const CString name = NameWithoutFolder(path);
    // The dot is searched for in the name only, so a dot in a folder name is never taken for an
    // extension.
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

int FilterIndexForName(const CString& name)
{
    const CString ext = ExtensionOf(name);
    if (ext.Find("tvx") >= 0)
        return 1;
    if (ext.Find("tvt") >= 0)
        return 2;
    if (ext.Find("wav") >= 0)
        return 3;
    if (ext.Find("tim") >= 0)
        return 4;
    return 0;
}

unsigned SaveFlags() { return OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST; }

CString PresetFileFields(OPENFILENAME& ofn, int templateId, const CString& fileName)
{
    ofn.Flags |= SaveFlags();
    ofn.lpTemplateName = templateId;
    ofn.lpstrFilter = kFilter;
    // The index is one-based, matching the filter's pairs; 0, for an unknown extension, leaves
    // nFilterIndex as the caller set it.
    if (const int index = FilterIndexForName(fileName))
        ofn.nFilterIndex = index;
    const CString extension = ExtensionOf(fileName);
    ofn.lpstrDefExt = extension;
    ofn.lpstrFile = NameWithoutFolder(fileName).Left(259);
    return extension;
}

void OnDefaults(SaveDialogManager* manager, CWnd* owner)
{
    // The note is shown only when the defaults dialog returns true; a null manager shows nothing.
    if (!manager || !manager->DoSavingDefaultsDlg())
        return;
    MessageBoxRequest r;
    r.text = AfxLoadString(kChangesNotApplied);
    r.owner = owner;
    PromptService::current().messageBox(r);
}

}  // namespace save_dialogs

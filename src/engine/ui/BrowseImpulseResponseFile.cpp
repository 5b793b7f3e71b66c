/*
 * Fills a file-dialog request from the edit's current text, asks the prompt service to show it,
 * and writes the first chosen path back into the edit. Without a dialog the chooser starts with no
 * name and nothing is written back, but the result is still returned.
 */
#include "engine/ui/BrowseImpulseResponseFile.h"

#include "framework/CWnd.h"
#include "platform/PromptService.h"

bool BrowseImpulseResponseFile(CWnd* dialog, int editId, bool save, const char* filter, const char* title)
{
    CString name;
    if (dialog)
        dialog->GetDlgItemText(editId, name);
    // At most 200 characters of the edit's text become the starting name.
    name = name.Left(200);
    FileDialogRequest request;
    request.open = !save;
    request.fileName = name;
    // The default extension is the text after the last dot: "room.wav" gives "wav". A name with no
    // dot leaves it unset.
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        request.defaultExt = name.Mid(dot + 1);
    const CString f = filter ? filter : "default";
    request.filter = f.CompareNoCase("default") == 0
                         ? CString("All supported files(*.tvx,*.tvt,*.wav,*.tim)|*.tvx;*.tvt;*.wav;*.tim|"
                                   "Tavelo Binary Files (*.tvx)|*.tvx|Tavelo Text Files (*.tvt)|*.tvt|"
                                   "Mono 16-bit WAV Files (*.wav)|*.wav|MLSSA Files (*.tim)|*.tim||")
                         : f;
    // Index 1 is the filter's first pair, so the combined entry is selected.
    request.filterIndex = 1;
    const CString t = title ? title : "default";
    request.title = t.CompareNoCase("default") == 0 ? CString("Tavelo Impulse Response") : t;
    request.owner = dialog;
    const FileDialogAnswer answer = PromptService::current().fileDialog(request);
    // On a cancel, or on OK with no path, the edit is left unchanged.
    if (answer.result != IDOK || answer.paths.empty())
        return false;
    if (dialog)
        dialog->SetDlgItemText(editId, answer.paths.front().c_str());
    return true;
}

#pragma once
// What the measurement save dialogs share: their filter, the preset filter by extension, their
// flags and the buttons they all carry.
#include "platform/CString.h"

struct OPENFILENAME;

class CWnd;
class SaveDialogManager;

namespace save_dialogs {

enum : int { IDC_DEFAULTS = 1344, IDC_TASKS = 1596 };

// The measurement file types, in file-type order, as the dialogs name them.
extern const char* const kFileTypeNames[5];
// The filter of the save dialogs: the four types a measurement is saved as, then all four.
extern const char* const kFilter;
// The filter to preselect for a file name: by what its extension contains ("tvx" 1, "tvt" 2,
// "wav" 3, "tim" 4), else 0 (the first).
int FilterIndexForName(const CString& name);
// Flags added to the file dialog's own: explorer style with the child template, no read-only
// box, an existing path. (Not "file must exist": a save dialog would then refuse every new name.)
unsigned SaveFlags();
// The name after its folder.
CString NameWithoutFolder(const CString& path);
// The extension after the last dot of the name ("" when none).
CString ExtensionOf(const CString& path);

// Presets the file part of a save dialog from the file name: the child template, the flags, the
// filter with the name's type preselected, and the name without its folder. Returns the name's
// extension, which the caller keeps as the default extension.
CString PresetFileFields(OPENFILENAME& ofn, int templateId, const CString& fileName);

// "&Defaults...": the Saving Defaults dialog, and after OK the note that this dialog keeps
// its own values.
void OnDefaults(SaveDialogManager* manager, CWnd* owner);

}  // namespace save_dialogs

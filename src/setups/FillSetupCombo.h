#pragma once
// Fills a dialog's drop-down list with the setups of a folder (non-empty files with the
// extension, sorted) and selects the one named; with a Delete button id, that button is enabled
// only while more than one setup is left. Returns the number of setups.
#include "platform/CString.h"

class CDialog;

int FillSetupCombo(CDialog& dlg, int listId, int deleteButtonId, const CString& folder, const CString& extension,
                   const CString& select);
// The same for lists that may stay empty without telling anyone (the "Setups" bar, the start-up
// options' window lists): no message when the folder holds no setup.
int FillSetupComboQuietly(CDialog& dlg, int listId, const CString& folder, const CString& extension,
                          const CString& select);

#pragma once
// Combo boxes whose edit field is typed into: exchanging the edit field's text, and copying the
// chosen list entry into it.
#include "framework/CDataExchange.h"
#include "platform/CString.h"

class CWnd;

// Loading sets the edit field's text as it stands (no list search, no selection); saving reads
// it back.
void DDX_CBEditText(CDataExchange* pDX, int id, CString& value);
// The text of the combo's selected entry into its edit field; with no selection the edit
// field keeps its text. For the owners' selection-change handlers.
void CopyComboSelectionToEdit(int id, CWnd* dialog);

#pragma once
// The setup tree in a tree control: setups listed by category (levels split at "_"), a
// measurement setup's icon showing what loading it includes (hardware, linked measurements,
// post-processing setup); and the moves between items and setup names.
#include <vector>

#include "framework/CTreeCtrl.h"
#include "platform/CString.h"

// The first child of the parent (TVI_ROOT: the first top-level item on) whose text equals the
// text, case ignored.
HTREEITEM FindTreeChild(const CTreeCtrl& tree, HTREEITEM parent, const CString& text);
// Fills the (empty) tree with the names; `subfolder` as "SetupsMeasurement/" or
// "SetupsPostProcessing/" below `root`, the setups folder.
void FillSetupTree(CTreeCtrl& tree, const std::vector<CString>& names, const CString& root, const CString& subfolder);
// Empty for an item with children; otherwise the texts from the top down, joined with "_".
CString GetTreeItemSetupName(const CTreeCtrl& tree, HTREEITEM item);
// The levels joined with "_" whatever the item is (a category's own name).
CString GetTreeItemPathName(const CTreeCtrl& tree, HTREEITEM item);
// Selects the item of the name; false (and nothing selected) when a level is missing.
bool SelectTreeItemByName(CTreeCtrl& tree, const CString& name);

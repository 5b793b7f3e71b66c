#pragma once
// Combo-box helpers.
#include <cstdint>

#include "platform/CString.h"

class CComboBox;

// Adds the text and stores the item data at its index; the index, or the error (negative) when
// the text could not be added.
int AddComboStringWithData(CComboBox* combo, const char* text, std::uintptr_t data);
// The selected entry's text; "" when nothing is selected.
CString GetComboSelectedText(const CComboBox* combo);
// Selects the entry equal to the text (letter case ignored) after startAfter; false for a null
// text or when there is none.
bool SelectComboStringExact(CComboBox* combo, int startAfter, const char* text);
// The width in pixels of the widest entry in the combo box's font; 0 without a window. Callers
// set the drop-down width from it.
int GetComboMaxTextWidth(const CComboBox* combo);

#pragma once
// Combo boxes: a drop-down list, with or without an edit field, whose entries may carry a number
// each (item data). Searches ignore letter case, as the system's did; changes made here send no
// notification, only the user's do.
#include <cstdint>

#include "framework/CWnd.h"

class QComboBox;

class CComboBox : public CWnd {
public:
    // A combo box made at run time inside the parent window (a property sheet puts it above its
    // tabs); its notifications reach the parent's OnCommand. The rectangle gives the width and
    // the drop-down height; layouts place it.
    bool Create(unsigned style, const CRect& rect, CWnd* parentWnd, int id);

    int AddString(const char* text);               // index of the new entry (sorted lists keep their order)
    int InsertString(int index, const char* text); // -1 appends
    int DeleteString(int index);                   // entries left, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);                      // -1 clears the selection (and the edit field)
    int GetLBText(int index, CString& text) const;
    CString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    // The first entry after `startAfter` (wrapping round; -1 searches all) that begins with the
    // text / equals it, letter case ignored; CB_ERR when none.
    int FindString(int startAfter, const char* text) const;
    int FindStringExact(int startAfter, const char* text) const;
    int SelectString(int startAfter, const char* text);
    int SetDroppedWidth(int width);
    int GetDroppedWidth() const;
    bool LimitText(int maxChars);
    bool SetEditSel(int start, int end);
    bool GetDroppedState() const;
    void ShowDropDown(bool show = true);

private:
    QComboBox* box() const;
};

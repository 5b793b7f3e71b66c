#pragma once
// List boxes with single, multiple or extended selection; entries may carry a number each.
// Changes made here send no notification, only the user's do.
#include <cstdint>
#include <vector>

#include "framework/CWnd.h"

class QListWidget;

class CListBox : public CWnd {
public:
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;            // single selection: the selected entry or LB_ERR
    int SetCurSel(int index);         // single selection; -1 clears
    int GetSel(int index) const;      // > 0 when selected
    int SetSel(int index, bool select = true);   // multiple selection; -1 means every entry
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    int GetText(int index, CString& text) const;
    CString GetText(int index) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int FindString(int startAfter, const char* text) const;
    int FindStringExact(int startAfter, const char* text) const;
    int SelectString(int startAfter, const char* text);

private:
    QListWidget* list() const;
    template <class F>
    void silently(F&& f);
};

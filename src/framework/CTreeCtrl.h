#pragma once
// Tree-view controls (template class "SysTreeView32"): items with a text, an image index and a
// number each. The user's selection and double clicks reach the owner as WM_NOTIFY (TVN_SELCHANGING,
// TVN_SELCHANGED with an NMTREEVIEW, NM_DBLCLK); changes made here send nothing.
#include <cstdint>
#include <vector>

#include "framework/AfxMessageRecords.h"
#include "framework/CWnd.h"

class QImage;
class QTreeWidget;
class QTreeWidgetItem;

using HTREEITEM = QTreeWidgetItem*;
inline HTREEITEM const TVI_ROOT = nullptr;

enum : unsigned {
    TVN_SELCHANGING = 0xFFFFFE6Cu,   // the selection moves (itemNew is where it goes)
    TVN_SELCHANGED = 0xFFFFFE6Bu,
    NM_DBLCLK = 0xFFFFFFFDu,
};

struct NMTREEVIEW {
    NMHDR hdr;
    HTREEITEM itemOld = nullptr;
    HTREEITEM itemNew = nullptr;
};

class CTreeCtrl : public CWnd {
public:
    static constexpr const char* kWindowClass = "SysTreeView32";
    // Lets dialog templates make the control (called once by the framework's start-up).
    static void RegisterClass();

    bool DeleteAllItems();
    // A new last child of the parent (TVI_ROOT: a top-level item).
    HTREEITEM InsertItem(const char* text, int image, HTREEITEM parent = TVI_ROOT);
    HTREEITEM GetRootItem() const;                      // the first top-level item
    HTREEITEM GetChildItem(HTREEITEM item) const;       // the first child
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    bool ItemHasChildren(HTREEITEM item) const;
    CString GetItemText(HTREEITEM item) const;
    int GetItemImage(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, std::uintptr_t data);
    std::uintptr_t GetItemData(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    bool SelectItem(HTREEITEM item);                    // null clears the selection
    bool Expand(HTREEITEM item, bool expand = true);
    int GetCount() const;
    // The images items name by index; the selected image is the image.
    void SetImageList(const std::vector<QImage>& images);

    // What the user does (and tests acting for the user): select an item, double-click it.
    void UserSelect(HTREEITEM item);
    void UserDoubleClick(HTREEITEM item);

private:
    QTreeWidget* tree() const;
};

/*
 * Wraps a QListWidget behind the list-box calls: every method reaches the widget through list(), a
 * cast of the window handle, and gives LB_ERR, 0 or an empty result when the handle is not a
 * QListWidget. Changes are made inside silently(), which sets the widget's "tavelo_silent"
 * property while they run. Each entry keeps the Qt text and also the caller's own bytes under
 * kAfxTextBytesRole, which GetText hands back to AfxTextFromQt. The entry's number is kept under
 * Qt::UserRole.
 */
#include "framework/CListBox.h"

#include <QListWidget>

#include "framework/AfxText.h"
#include "framework/ListEntries.h"

QListWidget* CListBox::list() const { return qobject_cast<QListWidget*>(m_hWnd); }

template <class F>
void CListBox::silently(F&& f)
{
    QListWidget* l = list();
    // The earlier value is restored rather than false, so a silent change run inside another one
    // leaves the property set for the rest of the outer change.
    const bool before = l->property("tavelo_silent").toBool();
    l->setProperty("tavelo_silent", true);
    f(l);
    l->setProperty("tavelo_silent", before);
}

int CListBox::AddString(const char* text)
{
    QListWidget* l = list();
    if (!l)
        return LB_ERR;
    // Without LBS_SORT the entry is appended: with 3 entries the index is 3. InsertString then
    // checks the index and stores the entry.
    const int index = (GetStyle() & LBS_SORT)
                          ? list_entries::SortedInsertIndex(l->count(), [l](int i) { return l->item(i)->text(); }, text)
                          : l->count();
    return InsertString(index, text);
}

int CListBox::InsertString(int index, const char* text)
{
    QListWidget* l = list();
    // An index equal to count() appends, and any negative index also appends. With 3 entries, 5
    // gives LB_ERR and -1 becomes 3.
    if (!l || index > l->count())
        return LB_ERR;
    if (index < 0)
        index = l->count();
    silently([&](QListWidget* w) {
        w->insertItem(index, AfxTextToQt(text));
        // The raw bytes are kept beside the converted text so that GetText can rebuild the
        // caller's exact string.
        w->item(index)->setData(kAfxTextBytesRole, AfxTextBytes(text));
    });
    return index;
}

int CListBox::DeleteString(int index)
{
    QListWidget* l = list();
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    // takeItem hands the item over without freeing it, so it is deleted here. The result is the
    // count that remains, e.g. 2 after deleting from 3.
    silently([&](QListWidget* w) { delete w->takeItem(index); });
    return l->count();
}

void CListBox::ResetContent()
{
    if (list())
        silently([](QListWidget* w) { w->clear(); });
}

int CListBox::GetCount() const
{
    QListWidget* l = list();
    return l ? l->count() : 0;
}

int CListBox::GetCurSel() const
{
    QListWidget* l = list();
    if (!l)
        return LB_ERR;
    // Only single selection reports the selected entry. The other modes report the current row,
    // whether it is selected or not.
    if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        const auto sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    }
    return l->currentRow();   // the entry with the focus rectangle
}

int CListBox::SetCurSel(int index)
{
    QListWidget* l = list();
    if (!l)
        return LB_ERR;
    // The selection is cleared first, so an index of -1 or one out of range leaves nothing
    // selected and returns LB_ERR.
    silently([&](QListWidget* w) {
        w->clearSelection();
        if (index >= 0 && index < w->count()) {
            w->setCurrentRow(index);
            w->item(index)->setSelected(true);
        }
    });
    return index >= 0 && index < l->count() ? index : LB_ERR;
}

int CListBox::GetSel(int index) const
{
    QListWidget* l = list();
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    return l->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, bool select)
{
    QListWidget* l = list();
    // Multiple-selection lists only. Any negative index selects or clears every entry.
    if (!l || l->selectionMode() == QAbstractItemView::SingleSelection || index >= l->count())
        return LB_ERR;
    silently([&](QListWidget* w) {
        if (index < 0) {
            for (int i = 0; i < w->count(); ++i)
                w->item(i)->setSelected(select);
        } else {
            w->item(index)->setSelected(select);
        }
    });
    return 0;
}

int CListBox::GetSelCount() const
{
    QListWidget* l = list();
    if (!l || l->selectionMode() == QAbstractItemView::SingleSelection)
        return LB_ERR;
    return static_cast<int>(l->selectedItems().size());
}

std::vector<int> CListBox::GetSelItems() const
{
    // Works in every selection mode and lists the rows in ascending order.
    std::vector<int> rows;
    if (QListWidget* l = list())
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected())
                rows.push_back(i);
    return rows;
}

int CListBox::GetText(int index, CString& text) const
{
    QListWidget* l = list();
    if (!l || index < 0 || index >= l->count()) {
        text.Empty();
        return LB_ERR;
    }
    text = AfxTextFromQt(l->item(index)->text(), l->item(index)->data(kAfxTextBytesRole).toByteArray());
    // The length of the rebuilt CString, or LB_ERR with an emptied text for a bad index.
    return text.GetLength();
}

CString CListBox::GetText(int index) const
{
    CString t;
    GetText(index, t);
    return t;
}

int CListBox::GetTextLen(int index) const
{
    CString t;
    // The text is built only for its length, so a bad index gives LB_ERR here too.
    return GetText(index, t);
}

int CListBox::SetItemData(int index, std::uintptr_t data)
{
    QListWidget* l = list();
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    // A qulonglong holds any uintptr_t, so GetItemData returns the same value. An entry given no
    // data reads back as 0.
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

std::uintptr_t CListBox::GetItemData(int index) const
{
    QListWidget* l = list();
    // For a bad index this returns LB_ERR converted to uintptr_t.
    if (!l || index < 0 || index >= l->count())
        return static_cast<std::uintptr_t>(LB_ERR);
    return static_cast<std::uintptr_t>(l->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::FindString(int startAfter, const char* text) const
{
    QListWidget* l = list();
    // FindString and FindStringExact differ only in the last argument to list_entries::Find.
    return l ? list_entries::Find(l->count(), [l](int i) { return l->item(i)->text(); }, startAfter, text, false) : LB_ERR;
}

int CListBox::FindStringExact(int startAfter, const char* text) const
{
    QListWidget* l = list();
    return l ? list_entries::Find(l->count(), [l](int i) { return l->item(i)->text(); }, startAfter, text, true) : LB_ERR;
}

int CListBox::SelectString(int startAfter, const char* text)
{
    const int i = FindString(startAfter, text);
    // LB_ERR is tested first: with no list, FindString has already returned LB_ERR, so list() is
    // never dereferenced while null. Lists with multiple selection only get the found index back.
    if (i != LB_ERR && list()->selectionMode() == QAbstractItemView::SingleSelection)
        SetCurSel(i);
    return i;
}

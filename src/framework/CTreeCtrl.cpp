/*
 * Runs the tree control on a QTreeWidget that dialog templates create through makeTree. Each item
 * keeps its text bytes, its image index and a number in data roles of column 0. The widget's
 * selection and double-click signals become WM_NOTIFY messages to the owning CWnd via sendNotify.
 * Changes the control makes itself run inside a SilentScope, which sets the widget's
 * "tavelo_silent" property so sendNotify drops them. The image list is a widget property that is
 * read when an item is inserted.
 */
#include "framework/CTreeCtrl.h"

#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

#include "framework/AfxText.h"
#include "framework/CDialogTemplate.h"

namespace {
// Per-item roles in column 0: the image index and the number set by SetItemData.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;

void sendNotify(QTreeWidget* tree, unsigned code, HTREEITEM oldItem, HTREEITEM newItem)
{
    if (tree->property("tavelo_silent").toBool())
        return;
    // Nothing is sent while the widget has no CWnd, or that CWnd has no parent with a widget, for
    // example before a dialog has subclassed the control.
    CWnd* c = CWnd::FromHandle(tree);
    CWnd* owner = c ? c->GetParent() : nullptr;
    if (!owner || !owner->m_hWnd)
        return;
    NMTREEVIEW nm;
    nm.hdr.pWndFrom = c;
    nm.hdr.idFrom = c->GetDlgCtrlID();
    nm.hdr.code = code;
    nm.itemOld = oldItem;
    nm.itemNew = newItem;
    // nm lives on this stack frame, so the owner's handlers may read it only during the call.
    owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(nm.hdr.idFrom), reinterpret_cast<LPARAM>(&nm));
}

QWidget* makeTree(QWidget* parent)
{
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setMinimumHeight(180);
    // Both notifications go out after the change has already happened, and the result of
    // TVN_SELCHANGING is ignored, so it cannot stop the move.
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [t](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        sendNotify(t, TVN_SELCHANGING, before, now);
        sendNotify(t, TVN_SELCHANGED, before, now);
    });
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, t,
                     [t](QTreeWidgetItem* item, int) { sendNotify(t, NM_DBLCLK, item, item); });
    return t;
}

// Restores the earlier value rather than false, so a nested scope does not switch notifications
// back on while an outer scope is still open.
struct SilentScope {
    QTreeWidget* t;
    bool before;
    explicit SilentScope(QTreeWidget* tree) : t(tree), before(tree->property("tavelo_silent").toBool())
    {
        t->setProperty("tavelo_silent", true);
    }
    ~SilentScope() { t->setProperty("tavelo_silent", before); }
};
}  // namespace

void CTreeCtrl::RegisterClass() { CDialogTemplate::RegisterControlClass(kWindowClass, makeTree); }

QTreeWidget* CTreeCtrl::tree() const { return qobject_cast<QTreeWidget*>(m_hWnd); }

bool CTreeCtrl::DeleteAllItems()
{
    QTreeWidget* t = tree();
    if (!t)
        return false;
    SilentScope s(t);
    t->clear();
    return true;
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, HTREEITEM parent)
{
    QTreeWidget* t = tree();
    if (!t)
        return nullptr;
    SilentScope s(t);
    // Both constructors append the item as the last child, either of the parent or of the top
    // level.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(t);
    item->setText(0, AfxTextToQt(text));
    // The given bytes are kept, so GetItemText can return them unchanged.
    item->setData(0, kAfxTextBytesRole, AfxTextBytes(text));
    item->setData(0, kImageRole, image);
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    const QVariant icons = t->property("tavelo_images");
    const QList<QVariant> list = icons.toList();
    // A negative or out-of-range index leaves the item without an icon but still stores the index.
    // Example: image 3 with two images gives no icon, and GetItemImage still returns 3.
    if (image >= 0 && image < list.size())
        item->setIcon(0, QIcon(QPixmap::fromImage(list[image].value<QImage>())));
    return item;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    QTreeWidget* t = tree();
    return t && t->topLevelItemCount() > 0 ? t->topLevelItem(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    // A null item stands for the root level, so GetChildItem(TVI_ROOT) returns the first top-level
    // item.
    if (!item)
        return GetRootItem();
    return item->childCount() > 0 ? item->child(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    QTreeWidget* t = tree();
    if (!item || !t)
        return nullptr;
    if (QTreeWidgetItem* p = item->parent()) {
        const int i = p->indexOfChild(item);
        return i + 1 < p->childCount() ? p->child(i + 1) : nullptr;
    }
    // A top-level item has no parent, so its index comes from the widget; -1 means the item is not
    // in this tree.
    const int i = t->indexOfTopLevelItem(item);
    return i >= 0 && i + 1 < t->topLevelItemCount() ? t->topLevelItem(i + 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return item ? item->parent() : nullptr; }
bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const { return item && item->childCount() > 0; }
CString CTreeCtrl::GetItemText(HTREEITEM item) const { return item ? AfxTextFromQt(item->text(0), item->data(0, kAfxTextBytesRole).toByteArray()) : CString(); }
int CTreeCtrl::GetItemImage(HTREEITEM item) const { return item ? item->data(0, kImageRole).toInt() : -1; }

bool CTreeCtrl::SetItemData(HTREEITEM item, std::uintptr_t data)
{
    if (!item)
        return false;
    // The number is stored as a 64-bit qulonglong, which any std::uintptr_t fits into.
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    return true;
}

std::uintptr_t CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return item ? static_cast<std::uintptr_t>(item->data(0, kDataRole).toULongLong()) : 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    QTreeWidget* t = tree();
    return t ? t->currentItem() : nullptr;
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    QTreeWidget* t = tree();
    if (!t)
        return false;
    // A selection made in code sends no TVN_ notifications.
    SilentScope s(t);
    t->setCurrentItem(item);
    if (item)
        t->scrollToItem(item);
    return true;
}

bool CTreeCtrl::Expand(HTREEITEM item, bool expand)
{
    if (!item)
        return false;
    item->setExpanded(expand);
    return true;
}

int CTreeCtrl::GetCount() const
{
    QTreeWidget* t = tree();
    if (!t)
        return 0;
    int n = 0;
    // The iterator visits every item depth-first, including the children of collapsed items.
    QTreeWidgetItemIterator it(t);
    for (; *it; ++it)
        ++n;
    return n;
}

void CTreeCtrl::SetImageList(const std::vector<QImage>& images)
{
    QTreeWidget* t = tree();
    if (!t)
        return;
    QList<QVariant> list;
    for (const QImage& i : images)
        list.push_back(i);
    // Only items inserted after this call take icons from the new list; existing items keep the
    // icons they have.
    t->setProperty("tavelo_images", list);
}

void CTreeCtrl::UserSelect(HTREEITEM item)
{
    // Without a SilentScope, so the owner gets TVN_SELCHANGING and TVN_SELCHANGED as for a real
    // click.
    if (QTreeWidget* t = tree())
        t->setCurrentItem(item);
}

void CTreeCtrl::UserDoubleClick(HTREEITEM item)
{
    QTreeWidget* t = tree();
    if (!t || !item)
        return;
    t->setCurrentItem(item);
    // Emitting the signal runs makeTree's handler, so NM_DBLCLK follows any selection
    // notifications sent by setCurrentItem.
    emit t->itemDoubleClicked(item, 0);
}

namespace {
// Templates may name the class before any tree is made in code.
const bool kTreeClassRegistered = (CTreeCtrl::RegisterClass(), true);
}  // namespace

/*
 * Draws the tree's icons, lets SetupTreeModel::Build turn the names into a node tree with
 * DescribeLeaf filling each leaf, and inserts that tree depth first. The other functions map items
 * to names and back. A name is an item's levels from the top, joined with "_". Selecting splits a
 * name at "_" and descends one level per part with FindTreeChild.
 */
#include "setups/FillSetupTree.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include "setups/SetupTreeModel.h"

namespace {
// A folder for levels and missing files, a page for setups; a measurement setup's page shows
// three marks, lit for what loading it includes: hardware (red), linked measurements (blue),
// post-processing setup (green).
QImage levelImage()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(120, 90, 10));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 6, 2);
    return img;
}

QImage pageImage(int marks, unsigned flags)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 0, 11, 15);
    const unsigned bits[3] = {SetupTreeModel::kLoadHardware, SetupTreeModel::kLinkMeasurements,
                              SetupTreeModel::kLoadPostProc};
    const QColor lit[3] = {QColor(200, 30, 30), QColor(30, 70, 200), QColor(20, 150, 40)};
    // marks runs from 0 to 3. Mark i is drawn at y = 2 + 4i and is lit when flags holds bits[i].
    for (int i = 0; i < marks; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush((flags & bits[i]) ? lit[i] : QColor(215, 215, 215));
        p.drawRect(4, 2 + 4 * i, 7, 3);
    }
    return img;
}

std::vector<QImage> measurementImages()
{
    // Slot 0 is the folder. Each of the eight combinations of the three flag bits goes to the slot
    // that ImageForFlags gives.
    std::vector<QImage> images(9);
    images[0] = levelImage();
    for (unsigned flags = 0; flags < 8; ++flags)
        images[SetupTreeModel::ImageForFlags(flags)] = pageImage(3, flags);
    return images;
}

void insertNodes(CTreeCtrl& tree, HTREEITEM parent, const std::vector<SetupTreeNode>& nodes)
{
    for (const SetupTreeNode& n : nodes) {
        // Each item's children are inserted right after it, in the model's order, and each item
        // carries its node's data.
        HTREEITEM item = tree.InsertItem(n.text.c_str(), n.image, parent);
        tree.SetItemData(item, n.data);
        insertNodes(tree, item, n.children);
    }
}
}  // namespace

HTREEITEM FindTreeChild(const CTreeCtrl& tree, HTREEITEM parent, const CString& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item).CompareNoCase(text) == 0)
            return item;
    return nullptr;
}

void FillSetupTree(CTreeCtrl& tree, const std::vector<CString>& names, const CString& root, const CString& subfolder)
{
    // A setup is treated as a measurement setup when the subfolder contains "SetupsMeasurement".
    // Other folders get two images: 0 is the folder and 1 is a page without marks.
    const bool measurement = subfolder.Find("SetupsMeasurement") >= 0;
    if (measurement)
        tree.SetImageList(measurementImages());
    else
        tree.SetImageList({levelImage(), pageImage(0, 0)});
    const std::vector<SetupTreeNode> nodes = SetupTreeModel::Build(
        names, [&](const CString& name, SetupTreeNode& leaf) { SetupTreeModel::DescribeLeaf(root, subfolder, name, leaf); });
    insertNodes(tree, TVI_ROOT, nodes);
}

CString GetTreeItemPathName(const CTreeCtrl& tree, HTREEITEM item)
{
    CString name;
    // Texts are prefixed while walking up the tree: "x" under "B" under "A" gives "A_B_x".
    for (HTREEITEM i = item; i; i = tree.GetParentItem(i))
        name = name.IsEmpty() ? tree.GetItemText(i) : tree.GetItemText(i) + "_" + name;
    return name;
}

CString GetTreeItemSetupName(const CTreeCtrl& tree, HTREEITEM item)
{
    if (!item || tree.ItemHasChildren(item))
        return CString();
    return GetTreeItemPathName(tree, item);
}

bool SelectTreeItemByName(CTreeCtrl& tree, const CString& name)
{
    HTREEITEM item = TVI_ROOT;
    int start = 0;
    while (true) {
        // For "A_B_x", A is looked for among the top-level items, B among A's children, then x.
        // The matched item need not be a leaf.
        const int bar = name.Find('_', start);
        const CString part = bar < 0 ? name.Mid(start) : name.Mid(start, bar - start);
        item = FindTreeChild(tree, item, part);
        if (!item)
            return false;
        if (bar < 0)
            break;
        start = bar + 1;
    }
    // Ancestors are expanded so that the selected item is visible.
    for (HTREEITEM p = tree.GetParentItem(item); p; p = tree.GetParentItem(p))
        tree.Expand(p);
    tree.SelectItem(item);
    return true;
}

/*
 * Maps the combo box calls onto a QComboBox held as the window; each call reaches the box through
 * qobject_cast and answers CB_ERR or nothing when it is missing. Each entry keeps the bytes it was
 * added from in kAfxTextBytesRole beside its shown text, so GetLBText can return them unchanged.
 * Item data lives in the box's default user role. Changes made by these calls block signals, so
 * only the user's actions reach the ControlNotifier hooked in Create.
 */
#include "framework/CComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>

#include "framework/AfxText.h"
#include "framework/ControlNotifier.h"
#include "framework/CPropertySheet.h"
#include "framework/DlgComboBox.h"
#include "framework/ListEntries.h"

QComboBox* CComboBox::box() const { return qobject_cast<QComboBox*>(m_hWnd); }

bool CComboBox::Create(unsigned style, const CRect& rect, CWnd* parentWnd, int id)
{
    if (m_hWnd || !parentWnd || !parentWnd->m_hWnd)
        return false;
    QWidget* host = parentWnd->m_hWnd;
    // A property sheet with a header widget hosts the box there instead of in its own window.
    if (auto* sheet = dynamic_cast<CPropertySheet*>(parentWnd); sheet && sheet->GetHeaderWidget())
        host = sheet->GetHeaderWidget();
    auto* b = new DlgComboBox(host);
    // The box is editable only when the style masked with CBS_DROPDOWNLIST equals CBS_DROPDOWN.
    b->setEditable((style & CBS_DROPDOWNLIST) == CBS_DROPDOWN);
    b->setProperty("tavelo_style", style);
    b->setObjectName(QString::number(id));
    if (rect.Width() > 0)
        b->setMinimumWidth(rect.Width() * 2);
    if (host->layout())
        host->layout()->addWidget(b);
    Attach(b);
    SetParentWnd(parentWnd);
    SetDlgCtrlID(id);
    auto* notifier = new ControlNotifier(b);
    notifier->hook(b);
    b->setVisible((style & WS_VISIBLE) != 0);
    return true;
}

int CComboBox::AddString(const char* text)
{
    QComboBox* b = box();
    if (!b)
        return CB_ERR;
    // Sorted boxes insert at the index SortedInsertIndex finds among the shown texts; other boxes
    // append.
    const int index = (GetStyle() & CBS_SORT)
                          ? list_entries::SortedInsertIndex(b->count(), [b](int i) { return b->itemText(i); }, text)
                          : b->count();
    return InsertString(index, text);
}

int CComboBox::InsertString(int index, const char* text)
{
    QComboBox* b = box();
    // An index past the end fails, and any negative index appends.
    if (!b || index > b->count())
        return CB_ERR;
    if (index < 0)
        index = b->count();
    // The typed text is saved first so that it can be put back after the selection is reset below.
    const QString editText = b->isEditable() ? b->currentText() : QString();
    const bool blocked = b->blockSignals(true);
    const int current = b->currentIndex();
    b->insertItem(index, AfxTextToQt(text));
    b->setItemData(index, AfxTextBytes(text), kAfxTextBytesRole);
    // Qt selects the first entry put into an empty list; the system leaves it unselected.
    if (current < 0) {
        b->setCurrentIndex(-1);
        if (b->isEditable())
            b->setEditText(editText);
    }
    b->blockSignals(blocked);
    return index;
}

int CComboBox::DeleteString(int index)
{
    QComboBox* b = box();
    if (!b || index < 0 || index >= b->count())
        return CB_ERR;
    const bool blocked = b->blockSignals(true);
    b->removeItem(index);
    b->blockSignals(blocked);
    // Returns the number of entries left, for example 2 after deleting one of three.
    return b->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* b = box()) {
        const bool blocked = b->blockSignals(true);
        b->clear();
        if (b->isEditable())
            b->setEditText(QString());
        b->blockSignals(blocked);
    }
}

int CComboBox::GetCount() const
{
    QComboBox* b = box();
    return b ? b->count() : 0;
}

int CComboBox::GetCurSel() const
{
    QComboBox* b = box();
    return b ? b->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    QComboBox* b = box();
    if (!b)
        return CB_ERR;
    // Any index out of range, including one below -1, clears the selection instead of failing, and
    // the call returns -1.
    if (index < -1 || index >= b->count())
        index = -1;
    const bool blocked = b->blockSignals(true);
    b->setCurrentIndex(index);
    if (index < 0 && b->isEditable())
        b->setEditText(QString());
    b->blockSignals(blocked);
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const
{
    QComboBox* b = box();
    if (!b || index < 0 || index >= b->count()) {
        text.Empty();
        return CB_ERR;
    }
    // The stored bytes come back when the shown text still reads as them; otherwise the text comes
    // back as UTF-8.
    text = AfxTextFromQt(b->itemText(index), b->itemData(index, kAfxTextBytesRole).toByteArray());
    return text.GetLength();
}

CString CComboBox::GetLBText(int index) const
{
    CString t;
    GetLBText(index, t);
    return t;
}

int CComboBox::GetLBTextLen(int index) const
{
    CString t;
    // The length is found by fetching the whole text, and a bad index gives CB_ERR.
    return GetLBText(index, t);
}

int CComboBox::SetItemData(int index, std::uintptr_t data)
{
    QComboBox* b = box();
    if (!b || index < 0 || index >= b->count())
        return CB_ERR;
    // The value is stored as an unsigned 64-bit variant so that a full pointer-sized value fits.
    b->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int index) const
{
    QComboBox* b = box();
    if (!b || index < 0 || index >= b->count())
        return static_cast<std::uintptr_t>(CB_ERR);
    return static_cast<std::uintptr_t>(b->itemData(index).toULongLong());
}

int CComboBox::FindString(int startAfter, const char* text) const
{
    QComboBox* b = box();
    return b ? list_entries::Find(b->count(), [b](int i) { return b->itemText(i); }, startAfter, text, false) : CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, const char* text) const
{
    QComboBox* b = box();
    return b ? list_entries::Find(b->count(), [b](int i) { return b->itemText(i); }, startAfter, text, true) : CB_ERR;
}

int CComboBox::SelectString(int startAfter, const char* text)
{
    // Selects by prefix, as FindString matches, and leaves the selection unchanged when nothing
    // matches.
    const int i = FindString(startAfter, text);
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

int CComboBox::SetDroppedWidth(int width)
{
    QComboBox* b = box();
    if (!b)
        return CB_ERR;
    // The requested width is kept as a property because GetDroppedWidth reports the larger of it
    // and the box's own width. For example, 150 set on a box 200 wide reads back as 200.
    b->setProperty("tavelo_dropped_width", width);
    b->view()->setMinimumWidth(width);
    return width;
}

int CComboBox::GetDroppedWidth() const
{
    QComboBox* b = box();
    if (!b)
        return CB_ERR;
    const int set = b->property("tavelo_dropped_width").toInt();
    return set > b->width() ? set : b->width();
}

bool CComboBox::LimitText(int maxChars)
{
    QComboBox* b = box();
    if (!b || !b->lineEdit())
        return false;
    // A zero or negative count sets the limit to 32767 characters.
    b->lineEdit()->setMaxLength(maxChars <= 0 ? 32767 : maxChars);
    return true;
}

bool CComboBox::SetEditSel(int start, int end)
{
    QComboBox* b = box();
    if (!b || !b->lineEdit())
        return false;
    // The pair (0, -1) selects all, a negative start clears the selection, and a negative end runs
    // to the end of the text. For example, (2, -1) on "abcdef" selects "cdef".
    if (start == 0 && end == -1)
        b->lineEdit()->selectAll();
    else if (start < 0)
        b->lineEdit()->deselect();
    else
        b->lineEdit()->setSelection(start, (end < 0 ? static_cast<int>(b->lineEdit()->text().size()) : end) - start);
    return true;
}

bool CComboBox::GetDroppedState() const
{
    QComboBox* b = box();
    return b && b->view()->isVisible();
}

void CComboBox::ShowDropDown(bool show)
{
    if (QComboBox* b = box())
        show ? b->showPopup() : b->hidePopup();
}

/*
 * Drives a Qt line edit or plain-text edit through edit-control calls. Each call checks the
 * widget's kind and does nothing, or gives defaults, when the handle is null or of another kind.
 * The character limit is kept as a widget property and, for line edits, also copied into a
 * DlgEditValidator when one is installed.
 */
#include "framework/CEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "framework/AfxText.h"
#include "framework/DlgEditValidator.h"

void CEdit::SetLimitText(int maxChars)
{
    if (!m_hWnd)
        return;
    // A limit of zero or less is stored as 0x7FFFFFFE.
    const int limit = maxChars <= 0 ? 0x7FFFFFFE : maxChars;
    m_hWnd->setProperty("tavelo_limit", limit);
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd))
        if (auto* v = dynamic_cast<DlgEditValidator*>(const_cast<QValidator*>(e->validator())))
            v->limit = limit;
}

int CEdit::GetLimitText() const
{
    if (!m_hWnd)
        return 0;
    const QVariant v = m_hWnd->property("tavelo_limit");
    // With no stored limit the getter reports 30000.
    return v.isValid() ? v.toInt() : 30000;
}

void CEdit::SetSel(int start, int end, bool)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd)) {
        if (start == 0 && end == -1)
            e->selectAll();
        else if (start == -1)
            e->deselect();
        else
            e->setSelection(start, (end < 0 ? static_cast<int>(e->text().size()) : end) - start);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(m_hWnd)) {
        // Plain-text edits take only the select-all form; other ranges leave their selection as it
        // was.
        if (start == 0 && end == -1)
            m->selectAll();
    }
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd)) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = start + static_cast<int>(e->selectedText().size());
        } else {
            // Without a selection both ends sit at the cursor; widgets that are not line edits
            // report 0 and 0.
            start = end = e->cursorPosition();
        }
    }
}

void CEdit::ReplaceSel(const char* text, bool)
{
    // The text replaces the current selection, or goes in at the cursor when nothing is selected.
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd))
        e->insert(AfxTextToQt(text));
    else if (auto* m = qobject_cast<QPlainTextEdit*>(m_hWnd))
        m->insertPlainText(AfxTextToQt(text));
}

bool CEdit::SetReadOnly(bool readOnly)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd))
        e->setReadOnly(readOnly);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(m_hWnd))
        m->setReadOnly(readOnly);
    else
        return false;
    // False only when the widget is neither kind, a null handle included.
    return true;
}

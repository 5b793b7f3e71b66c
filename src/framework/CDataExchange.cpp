/*
 * Moves values between dialog controls and member variables in either direction, as the
 * CDataExchange says. Each DDX_ call first prepares its control, which records its id and whether
 * it is an edit field. The DDV_ calls that follow read that record. When a saved value cannot be
 * parsed or falls outside its range, a message box explains it and Fail throws CUserException,
 * which ends the exchange. A control id the dialog lacks leaves the member untouched.
 */
#include "framework/CDataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/AfxNumbers.h"
#include "framework/AfxStrings.h"
#include "framework/AfxText.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CEdit.h"
#include "framework/CListBox.h"
#include "framework/CSliderCtrl.h"
#include "framework/CWnd.h"

CDataExchange::CDataExchange(CWnd* dlgWnd, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

// The id is recorded even when no control matches, so a later Fail finds no control and only
// throws.
CWnd* CDataExchange::PrepareCtrl(int id)
{
    m_idLastControl = id;
    m_bEditLastControl = false;
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

// The edit mark makes Fail select the text and DDV_MaxChars set the field's length limit.
CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* w = PrepareCtrl(id);
    m_bEditLastControl = true;
    return w;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving; loading still throws. The cast assumes a control marked as an
    // edit by PrepareEditCtrl.
    if (m_bSaveAndValidate && m_pDlgWnd && m_idLastControl) {
        if (CWnd* w = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            w->SetFocus();
            if (m_bEditLastControl)
                static_cast<CEdit*>(w)->SetSel(0, -1);
        }
    }
    throw CUserException();
}

// ---- text ------------------------------------------------------------------------------------

namespace {

// Shows the message first; Fail then throws, so the caller's next line is never reached after a
// failure.
void failWith(CDataExchange* pDX, unsigned stringId)
{
    AfxMessageBox(stringId, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// A missing window gives empty text, which the parsers reject.
CString text(CWnd* w) { return w ? w->GetWindowText() : CString(); }

// Whole-text parse of a signed integer (blanks around it allowed).
bool parseLong(const CString& t, long long& v)
{
    // Trimming allows " 42 ", but "4 2" and "12abc" fail, because the end pointer must reach the
    // end of the text. Overflow of long long sets errno and fails too.
    CString s = t;
    s.Trim();
    if (s.IsEmpty())
        return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate)
        value = w->GetWindowText();
    else
        w->SetWindowText(value);
}

namespace {

// An integer field: the whole text must be a number that fits the member's type.
template <typename T>
void exchangeInteger(CDataExchange* pDX, int id, T& value, const char* format)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    if (!w)
        return;
    // The parsed value is checked against the member's own type: "-1" fails for unsigned, and
    // "3000000000" fails for int.
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!parseLong(text(w), v) || v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()))
            failWith(pDX, AFX_IDP_PARSE_INT);
        // Reached only for a value that parsed and fit, because failWith throws.
        value = static_cast<T>(v);
    } else {
        w->SetWindowText(CString::Formatted(format, value));
    }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, long& value) { exchangeInteger(pDX, id, value, "%ld"); }

void DDX_Text(CDataExchange* pDX, int id, int& value) { exchangeInteger(pDX, id, value, "%d"); }

void DDX_Text(CDataExchange* pDX, int id, unsigned& value) { exchangeInteger(pDX, id, value, "%u"); }

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!AfxParseDouble(text(w), v))
            failWith(pDX, AFX_IDP_PARSE_REAL);
        value = v;
    } else {
        // Fifteen significant digits, so 0.1 shows as "0.1" and not as its full binary expansion.
        w->SetWindowText(CString::Formatted("%.15g", value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        // Finite values larger in magnitude than a float can hold are refused, for example 1e39;
        // non-finite values are not checked here.
        if (!AfxParseDouble(text(w), v) || (std::isfinite(v) && std::fabs(v) > 3.402823466e38))
            failWith(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<float>(v);
    } else {
        // Six significant digits: 3.14159265 shows as "3.14159".
        w->SetWindowText(CString::Formatted("%.6g", static_cast<double>(value)));
    }
}

// ---- buttons ---------------------------------------------------------------------------------

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* b = static_cast<CButton*>(pDX->PrepareCtrl(id));
    if (!b)
        return;
    // Saving stores the check state unchanged; loading turns any value outside 0..2 (for example
    // 5) into unchecked.
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value < 0 || value > 2 ? 0 : value);
}

void DDX_Check(CDataExchange* pDX, int id, bool& value)
{
    // Saving turns any non-zero state, the indeterminate 2 included, into true.
    int v = value ? 1 : 0;
    DDX_Check(pDX, id, v);
    value = v != 0;
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    CWnd* first = pDX->PrepareCtrl(id);
    auto* radio = first ? qobject_cast<QAbstractButton*>(first->m_hWnd) : nullptr;
    if (!radio)
        return;
    // The buttons come from the first button's QButtonGroup in the group's order; without a group,
    // the button is its only member.
    const QList<QAbstractButton*> buttons = radio->group() ? radio->group()->buttons() : QList<QAbstractButton*>{radio};
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        // The last checked button wins, and -1 means no button is checked.
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = i;
    } else {
        // Only the button at `value` is checked; a value outside the range unchecks them all.
        // Buttons without a CWnd are skipped.
        for (int i = 0; i < buttons.size(); ++i) {
            if (CWnd* w = CWnd::FromHandle(buttons[i]))
                static_cast<CButton*>(w)->SetCheck(i == value ? 1 : 0);
        }
    }
}

// ---- lists ---------------------------------------------------------------------------------------

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* c = static_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!c)
        return;
    // The index passes unchanged in both directions.
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

namespace {
// Reading takes the combo's text; writing selects the matching entry (by prefix, or exactly),
// and an editable combo without one shows the text as it is.
void exchangeComboText(CDataExchange* pDX, int id, CString& value, bool exact)
{
    auto* c = static_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
        return;
    }
    // Both searches start at the top of the list (-1).
    const int i = exact ? c->FindStringExact(-1, value) : c->FindString(-1, value);
    if (i != CB_ERR) {
        c->SetCurSel(i);
    } else if (auto* box = qobject_cast<QComboBox*>(c->m_hWnd); box && box->isEditable()) {
        c->SetWindowText(value);
    }
}
}  // namespace

void DDX_CBString(CDataExchange* pDX, int id, CString& value) { exchangeComboText(pDX, id, value, false); }

void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) { exchangeComboText(pDX, id, value, true); }

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* l = static_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value)
{
    auto* l = static_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!l)
        return;
    // With nothing selected, saving gives an empty string; loading selects the first entry
    // SelectString finds from the top.
    if (pDX->m_bSaveAndValidate) {
        const int i = l->GetCurSel();
        value = i == LB_ERR ? CString() : l->GetText(i);
    } else {
        l->SelectString(-1, value);
    }
}

void DDX_Slider(CDataExchange* pDX, int id, int& value)
{
    auto* s = static_cast<CSliderCtrl*>(pDX->PrepareCtrl(id));
    if (!s)
        return;
    // The slider position passes unchanged in both directions.
    if (pDX->m_bSaveAndValidate)
        value = s->GetPos();
    else
        s->SetPos(value);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // Binds only once: later exchanges, for example each UpdateData, find m_hWnd set and skip it.
    if (control.m_hWnd)
        return;
    // Preparing the control lets a DDV_ call after it refer to this control.
    pDX->PrepareCtrl(id);
    control.SubclassDlgItem(id, pDX->m_pDlgWnd);
}

// ---- validation ------------------------------------------------------------------------------------

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars)
{
    // With maxChars 5, "abcdef" fails with a message that names the limit.
    if (pDX->m_bSaveAndValidate) {
        // Characters as the field counts them: a text of accented letters is longer in bytes.
        if (AfxTextToQt(value).size() > maxChars) {
            CString message;
            AfxFormatString1(message, AFX_IDP_PARSE_STRING_SIZE, CString::Formatted("%d", maxChars));
            AfxMessageBox(message, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
            pDX->Fail();
        }
    } else if (pDX->m_idLastControl && pDX->m_bEditLastControl && pDX->m_pDlgWnd) {
        if (CWnd* w = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)) {
            if (qobject_cast<QLineEdit*>(w->m_hWnd) || qobject_cast<QPlainTextEdit*>(w->m_hWnd))
                static_cast<CEdit*>(w)->SetLimitText(maxChars);
            else if (auto* c = qobject_cast<QComboBox*>(w->m_hWnd); c && c->lineEdit())
                c->lineEdit()->setMaxLength(maxChars);
        }
    }
}

namespace {

// Puts both bounds into the message, shows it, then throws through Fail.
void rangeFail(CDataExchange* pDX, unsigned stringId, const CString& lo, const CString& hi)
{
    CString message;
    AfxFormatString2(message, stringId, lo, hi);
    AfxMessageBox(message, MB_ICONEXCLAMATION, stringId);
    pDX->Fail();
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // The bounds are inclusive: 10 passes for 0..10 and 11 fails. Loading never checks.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        rangeFail(pDX, AFX_IDP_PARSE_INT_RANGE, CString::Formatted("%d", minVal), CString::Formatted("%d", maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        rangeFail(pDX, AFX_IDP_PARSE_INT_RANGE, CString::Formatted("%u", minVal), CString::Formatted("%u", maxVal));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        rangeFail(pDX, AFX_IDP_PARSE_INT_RANGE, CString::Formatted("%ld", minVal), CString::Formatted("%ld", maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // NaN compares false against both bounds, so only the isnan test refuses it.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal || std::isnan(value)))
        rangeFail(pDX, AFX_IDP_PARSE_REAL_RANGE, CString::Formatted("%.15g", minVal), CString::Formatted("%.15g", maxVal));
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal || std::isnan(value)))
        rangeFail(pDX, AFX_IDP_PARSE_REAL_RANGE, CString::Formatted("%.6g", static_cast<double>(minVal)),
                  CString::Formatted("%.6g", static_cast<double>(maxVal)));
}

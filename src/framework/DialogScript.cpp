/*
 * Lets a test queue scripted user actions for each dialog template and plays them when a dialog of
 * that template opens. The Steps builders only record closures in actions_, and nothing touches a
 * window until play runs them. Each DialogScript installs itself as the current script on
 * construction and puts the previous one back on destruction, so scripts nest. Attach and RunNow
 * find the current script through that shared pointer, take one queued Steps per opening (every
 * opening is counted), and play the steps either from the dialog's event loop or at once. Missing
 * controls, early closes and unscripted dialogs are collected in problems_ and do not stop the
 * run.
 */
#include "framework/DialogScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "framework/CDialog.h"
#include "framework/ControlNotifier.h"

namespace {

// The innermost installed script, or null when none is installed; in that case Attach and RunNow
// return without doing anything.
DialogScript* g_current = nullptr;

CString where(CDialog& dlg, int id) { return CString::Formatted("template %d, control %d", dlg.GetTemplateId(), id); }

// Returns the Qt widget behind the control id, or notes a problem and returns null; every step
// treats null as a step to skip, so one missing control does not stop the steps after it.
QWidget* control(CDialog& dlg, int id, std::vector<CString>& problems)
{
    CWnd* w = dlg.GetDlgItem(id);
    if (!w || !w->m_hWnd) {
        problems.push_back("no control: " + where(dlg, id));
        return nullptr;
    }
    return w->m_hWnd;
}

// Sends WM_COMMAND with the control's id and the code to the control's parent, as a control's
// notification reaches its owner; a widget with no CWnd sends to the dialog with id 0.
void sendCommand(CDialog& dlg, QWidget* w, unsigned code)
{
    CWnd* c = CWnd::FromHandle(w);
    CWnd* owner = c ? c->GetParent() : &dlg;
    if (owner)
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(c ? c->GetDlgCtrlID() : 0), code),
                           reinterpret_cast<LPARAM>(c));
}

}  // namespace

// ---- steps ------------------------------------------------------------------------------------------

DialogScript::Steps& DialogScript::Steps::set(int id, const CString& text)
{
    actions_.push_back([id, text](CDialog& dlg, std::vector<CString>& problems) {
        QWidget* w = control(dlg, id, problems);
        const QString t = QString::fromUtf8(text.c_str());
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // As if pasted over the whole text: the field's limits apply; EN_CHANGE follows.
            e->setFocus();
            e->selectAll();
            e->insert(t);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            // A multi-line field gets its text set directly, and no notification is sent from
            // here.
            m->setPlainText(t);
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
            // Only an editable combo takes text; a drop-down list combo falls through to the 'not
            // an edit field' problem.
            c->setFocus();
            c->setEditText(t);
            sendCommand(dlg, c, CBN_EDITCHANGE);
        } else if (w) {
            // A null widget is skipped here because control has already noted it.
            problems.push_back("not an edit field: " + where(dlg, id));
        }
        return true;
    });
    return *this;
}

DialogScript::Steps& DialogScript::Steps::select(int id, int index)
{
    actions_.push_back([id, index](CDialog& dlg, std::vector<CString>& problems) {
        QWidget* w = control(dlg, id, problems);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // An index past the end is refused and noted; a negative one goes on to
            // setCurrentIndex, and -1 clears the selection.
            if (index >= c->count()) {
                problems.push_back("no such entry: " + where(dlg, id));
                return true;
            }
            c->setCurrentIndex(index);
            sendCommand(dlg, c, CBN_SELCHANGE);
        } else if (auto* l = qobject_cast<QListWidget*>(w)) {
            l->setCurrentRow(index);   // the list reports the change itself
        } else if (w) {
            problems.push_back("not a list: " + where(dlg, id));
        }
        return true;
    });
    return *this;
}

DialogScript::Steps& DialogScript::Steps::check(int id, int state)
{
    actions_.push_back([id, state](CDialog& dlg, std::vector<CString>& problems) {
        auto* b = qobject_cast<QAbstractButton*>(control(dlg, id, problems));
        if (!b)
            return true;
        // Any nonzero state counts as checked, so check(id, 2) wants a checked button. The guard
        // stops after three clicks for a button whose state does not follow its clicks.
        for (int guard = 0; guard < 3 && (b->isChecked() ? 1 : 0) != (state ? 1 : 0); ++guard)
            b->click();
        return true;
    });
    return *this;
}

DialogScript::Steps& DialogScript::Steps::press(int id)
{
    actions_.push_back([id](CDialog& dlg, std::vector<CString>& problems) {
        auto* b = qobject_cast<QAbstractButton*>(control(dlg, id, problems));
        if (!b)
            return true;
        // isHidden is the widget's own hidden flag, so a button inside a hidden parent still
        // passes this test.
        if (!b->isEnabled() || b->isHidden()) {
            problems.push_back("button cannot be pressed: " + where(dlg, id));
            return true;
        }
        b->click();
        return true;
    });
    return *this;
}

DialogScript::Steps& DialogScript::Steps::slide(int id, int position, unsigned code)
{
    actions_.push_back([id, position, code](CDialog& dlg, std::vector<CString>& problems) {
        auto* s = qobject_cast<QSlider*>(control(dlg, id, problems));
        if (!s) {
            // A missing id was already noted by control, so only an id that exists and is not a
            // slider adds a problem here.
            if (dlg.GetDlgItem(id))
                problems.push_back("not a slider: " + where(dlg, id));
            return true;
        }
        if (!s->isEnabled() || s->isHidden()) {
            problems.push_back("slider cannot be moved: " + where(dlg, id));
            return true;
        }
        {
            // Signals are blocked while the value changes, so the slider's own valueChanged
            // handlers stay quiet and the owner hears only the one scroll notification sent next.
            const QSignalBlocker block(s);
            s->setValue(position);
        }
        ControlNotifier::SendScroll(s, code);
        return true;
    });
    return *this;
}

DialogScript::Steps& DialogScript::Steps::leave(int id)
{
    actions_.push_back([id](CDialog& dlg, std::vector<CString>& problems) {
        QWidget* w = control(dlg, id, problems);
        // Combo boxes get CBN_KILLFOCUS and every other control gets EN_KILLFOCUS; the focus
        // itself does not move.
        if (qobject_cast<QComboBox*>(w))
            sendCommand(dlg, w, CBN_KILLFOCUS);
        else if (w)
            sendCommand(dlg, w, EN_KILLFOCUS);
        return true;
    });
    return *this;
}

DialogScript::Steps& DialogScript::Steps::close()
{
    actions_.push_back([](CDialog& dlg, std::vector<CString>&) {
        // Sends WM_CLOSE as the close box would, so the dialog's own handler decides whether it
        // closes.
        dlg.SendMessage(WM_CLOSE);
        return true;
    });
    return *this;
}

DialogScript::Steps& DialogScript::Steps::inspect(std::function<void(CDialog&)> fn)
{
    actions_.push_back([fn](CDialog& dlg, std::vector<CString>&) {
        fn(dlg);
        return true;
    });
    return *this;
}

// ---- the script -------------------------------------------------------------------------------------

DialogScript::DialogScript() : previous_(g_current) { g_current = this; }

// Scripts must be destroyed in the reverse order of their construction, as stack objects are, or
// g_current would be left naming a destroyed script.
DialogScript::~DialogScript() { g_current = previous_; }

DialogScript* DialogScript::current() { return g_current; }

DialogScript::Steps& DialogScript::on(int templateId)
{
    // Each call appends one Steps, so calling on(229) twice scripts the first and second openings
    // apart. The returned reference stays valid through later calls, since map nodes and deque
    // elements appended at the end do not move.
    pending_[templateId].emplace_back();
    return pending_[templateId].back();
}

int DialogScript::opened(int templateId) const
{
    const auto it = opened_.find(templateId);
    // A template that never opened gives 0.
    return it == opened_.end() ? 0 : it->second;
}

bool DialogScript::take(int templateId, Steps& steps)
{
    // The opening is counted before any steps are looked for, so unscripted openings count as
    // well.
    ++opened_[templateId];
    auto it = pending_.find(templateId);
    if (it == pending_.end() || it->second.empty())
        return false;
    // Steps are handed out first in, first out, one queued Steps per opening.
    steps = std::move(it->second.front());
    it->second.pop_front();
    return true;
}

void DialogScript::play(CDialog& dlg, Steps& steps, bool cancelWhenLeftOpen)
{
    const int templateId = dlg.GetTemplateId();
    size_t done = 0;
    for (auto& action : steps.actions_) {
        // This is checked before each action. For example, with five actions, if the third presses
        // IDOK and the dialog ends, done is 3 and the note reads 'closed with 2 step(s) left'.
        if (dlg.IsEnded() || !dlg.m_hWnd) {
            problems_.push_back(CString::Formatted("template %d closed with %d step(s) left", templateId,
                                                   static_cast<int>(steps.actions_.size() - done)));
            return;
        }
        action(dlg, problems_);
        ++done;
    }
    // Only Attach asks for this cancel; RunNow leaves a panel open after its steps.
    if (cancelWhenLeftOpen && !dlg.IsEnded() && dlg.m_hWnd) {
        problems_.push_back(CString::Formatted("template %d still open after its steps: cancelled", templateId));
        dlg.EndDialog(IDCANCEL);
    }
}

void DialogScript::Attach(CDialog& dlg)
{
    DialogScript* s = g_current;
    if (!s)
        return;
    auto steps = std::make_shared<Steps>();
    if (!s->take(dlg.GetTemplateId(), *steps)) {
        // A dialog nobody scripted would wait for a user that is not there.
        s->problems_.push_back(CString::Formatted("template %d opened without steps: cancelled", dlg.GetTemplateId()));
        // The dialog ends before its loop ever waits for input.
        dlg.EndDialog(IDCANCEL);
        return;
    }
    // The steps run inside the dialog's own event loop, once it is shown.
    QPointer<QWidget> window = dlg.m_hWnd;
    // The timer uses d only after it has checked that window still exists.
    CDialog* d = &dlg;
    // A window deleted before its steps ran (with an owner that went away, say) is a fault the
    // test must hear of, not a run that silently did nothing.
    const int templateId = dlg.GetTemplateId();
    // Shared by both lambdas and set when the timer starts the steps, so destroyed reports only a
    // window that was lost before they began.
    auto started = std::make_shared<bool>(false);
    // g_current is compared before s is used, so a script that is no longer installed is not
    // written to.
    QObject::connect(window, &QObject::destroyed, [s, started, templateId] {
        if (!*started && g_current == s)
            s->problems_.push_back(CString::Formatted("template %d went away before its steps ran", templateId));
    });
    // A zero-delay single shot with window as its context: Qt drops it if the window is deleted
    // first, and otherwise it runs once the modal loop processes events. The shared steps stay
    // alive until then.
    QTimer::singleShot(0, window, [s, d, steps, window, started] {
        if (!window || g_current != s)
            return;
        *started = true;
        // The user works in the active window (with no window manager nobody activates it).
        QApplication::setActiveWindow(window);
        // Plays with cancelWhenLeftOpen set, so a dialog still open after its last step is ended
        // with IDCANCEL.
        s->play(*d, *steps, true);
    });
}

void DialogScript::RunNow(CDialog& dlg)
{
    // Plays at once and never cancels. Unlike Attach, an opening with no steps is counted but not
    // noted as a problem.
    DialogScript* s = g_current;
    Steps steps;
    if (s && s->take(dlg.GetTemplateId(), steps))
        s->play(dlg, steps, false);
}

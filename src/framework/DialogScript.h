#pragma once
// Tests drive modal dialogs with a script: when a dialog of template N opens, the steps queued for
// N run once it is up, as a user would do them (typing into a field sends its change
// notification, clicking a button its BN_CLICKED, ...). A dialog still open after its last step,
// or one that opens with no steps queued, is cancelled and noted as a problem, so a test never
// hangs. Installs itself for its lifetime.
//
//   DialogScript script;
//   script.on(229).set(1189, "1/0").press(IDOK)          // refused: the dialog stays open
//                 .set(1189, "1/3").press(IDOK);         // accepted
//   EXPECT_EQ(dlg.DoModal(), IDOK);
//   EXPECT_TRUE(script.problems().empty());
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/CString.h"

class CDialog;

class DialogScript {
public:
    class Steps {
    public:
        // Types the text into an edit field or the edit field of a combo box.
        Steps& set(int id, const CString& text);
        // Picks the entry of a combo box or list box (-1 clears it).
        Steps& select(int id, int index);
        // Clicks a check box or radio button until it shows the state.
        Steps& check(int id, int state = 1);
        // Clicks a push button (refused, and noted, when it is disabled or hidden).
        Steps& press(int id);
        // Moves a slider to a position as a user's drag or key does, then its owner hears the
        // trackbar code (TB_THUMBPOSITION, or TB_LINEUP ... for a key) with the position.
        Steps& slide(int id, int position, unsigned code = 4 /*TB_THUMBPOSITION*/);
        // Moves the focus away from the control (its KILLFOCUS notification).
        Steps& leave(int id);
        // The window's close box.
        Steps& close();
        // Looks at (or changes) the dialog while it is open.
        Steps& inspect(std::function<void(CDialog&)> fn);

    private:
        friend class DialogScript;
        std::vector<std::function<bool(CDialog&, std::vector<CString>&)>> actions_;
    };

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The steps for the next time template N opens (each call queues one more opening).
    Steps& on(int templateId);
    // What went wrong: steps left when the dialog closed, dialogs left open, controls missing.
    const std::vector<CString>& problems() const { return problems_; }
    // How often dialogs of the template opened while the script was installed.
    int opened(int templateId) const;

    // ---- framework side -------------------------------------------------------------------------
    static DialogScript* current();
    // A modal dialog is up: runs its steps from the event loop, if it has any.
    static void Attach(CDialog& dlg);
    // A panel (a file dialog's extra controls): runs its steps now; the dialog is not cancelled.
    static void RunNow(CDialog& dlg);

private:
    bool take(int templateId, Steps& steps);
    void play(CDialog& dlg, Steps& steps, bool cancelWhenLeftOpen);

    DialogScript* previous_;
    std::map<int, std::deque<Steps>> pending_;
    std::map<int, int> opened_;
    std::vector<CString> problems_;
};

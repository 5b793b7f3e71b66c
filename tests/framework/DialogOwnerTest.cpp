// Boxes and dialogs asked for without an owner while the active window is one that goes away by
// itself: a splash that its clock closes and deletes. They lived on the stack of whoever asked
// and belonged to that window, so its deletion deleted them under the user (the program ended in
// "double free or corruption"). They belong to a window that stays now, and outlive the splash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "QtTestApp.h"
#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/QtPromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

enum : int { IDD_OWNERLESS = 9004, IDC_OWNERLESS_NOTE = 140 };

const CDialogTemplate::Registrar kOwnerless(CDialogTemplate(IDD_OWNERLESS, "Ownerless", {
    rc::LTEXT(IDC_OWNERLESS_NOTE, "Shown over the splash"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

class OwnerlessDlg : public CDialog {
public:
    OwnerlessDlg() : CDialog(IDD_OWNERLESS) {}
};

bool within(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

TEST(DialogOwner, ABoxOrDialogAskedOverTheSplashOutlivesItsClock)
{
    struct Case {
        const char* what;
        std::function<int()> ask;
        int answer;   // what Esc gives
    };
    QtPromptService qt;
    const Case cases[] = {
        {"message box", [&qt] { return qt.messageBox({"Tuning", "", MB_OK, 0, nullptr}); }, IDOK},
        {"dialog", [] { return OwnerlessDlg().DoModal(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow main;
        main.resize(640, 480);
        main.show();
        // As the program's splash: over the main window, closed by a clock, deleted when closed.
        QPointer<QLabel> splash = new QLabel(&main, Qt::SplashScreen | Qt::FramelessWindowHint);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->setText("Tavelo");
        splash->show();
        splash->activateWindow();
        ASSERT_TRUE(tavelo_test::spinUntil([&] { return QApplication::activeWindow() == splash.data(); }, 20000));

        bool seen = false;
        bool ownedBySplash = false;
        bool outlived = false;
        QWidget* owner = nullptr;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen = true;
            owner = modal->parentWidget();
            ownedBySplash = within(modal, splash);
            // Closing the splash now would delete the box that belongs to it, from under the
            // stack that waits for its answer: such a box is only answered.
            if (!ownedBySplash) {
                splash->close();   // its clock
                tavelo_test::spinUntil([&] { return splash.isNull(); }, 20000);
                outlived = splash.isNull() && !modal.isNull() && modal->isVisible();
            }
            if (modal)
                QMetaObject::invokeMethod(modal, "reject");
        });
        EXPECT_EQ(c.ask(), c.answer);
        ASSERT_TRUE(seen) << "nothing waited";
        EXPECT_FALSE(ownedBySplash);
        EXPECT_TRUE(outlived) << "the box went with the splash";
        EXPECT_EQ(owner, &main) << "it belongs to the window the splash stood over";
        delete splash.data();
    }
}

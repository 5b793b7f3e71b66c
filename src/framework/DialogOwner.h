#pragma once
// The window a box or dialog belongs to when the code that asks for it names none. Such a dialog
// lives on the stack of whoever asked, and an owner deletes the windows it owns with itself: an
// owner that may go away while the dialog waits (the splash, which its clock closes and deletes;
// a window that deletes itself when closed; one closed a moment ago that is still the active
// one) would delete the dialog under the user, and with it memory of a stack still in use.
class QWidget;

class DialogOwner {
public:
    // The dialog open now, or else the active window, or a window that owns it, whichever is the
    // first that stays while a dialog waits; null when none does.
    static QWidget* ForUnowned();
    // The window at or above the given widget that stays while a dialog waits, or null.
    static QWidget* Lasting(QWidget* widget);
};

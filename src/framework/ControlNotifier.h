#pragma once
// Turns what the user does with a dialog's Qt controls into the notifications the system's code
// handles (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, UDN_DELTAPOS, WM_DRAWITEM, ...), sent to the
// control's owner window. One per dialog; internal to the framework.
#include <QObject>

class QWidget;

class ControlNotifier : public QObject {
public:
    explicit ControlNotifier(QObject* parent = nullptr);
    // Starts reporting for one control made from a template.
    void hook(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notify(QWidget* control, unsigned code);
    bool paintOwnerDrawn(QWidget* control);
};

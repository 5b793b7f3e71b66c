#pragma once
// Turns what the user does with a dialog's Qt controls into the notifications the system's code
// handles (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, UDN_DELTAPOS, WM_DRAWITEM, ...), sent to the
// control's owner window. One per dialog; internal to the framework.
#include <QObject>

class QSlider;
class QWidget;

class ControlNotifier : public QObject {
public:
    explicit ControlNotifier(QObject* parent = nullptr);
    // Starts reporting for one control made from a template.
    void hook(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // The trackbar code (TB_LINEUP ...) of a QAbstractSlider action.
    static unsigned TrackbarCode(int action);
    // WM_VSCROLL or WM_HSCROLL with the code and the slider's position to the slider's owner.
    static void SendScroll(QSlider* slider, unsigned code);

private:
    void notify(QWidget* control, unsigned code);
    bool paintOwnerDrawn(QWidget* control);
};

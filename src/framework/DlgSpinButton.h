#pragma once
// The Qt widget behind CSpinButtonCtrl: two arrow buttons over a position within a range. Like
// the system's up-down control its default range runs from 100 down to 0, so the up arrow steps
// by -1 unless a range is set. Internal to the framework.
#include <QWidget>
#include <functional>

class QToolButton;

class DlgSpinButton : public QWidget {
public:
    explicit DlgSpinButton(bool horizontal, bool wrap, QWidget* parent = nullptr);

    int lower = 100;
    int upper = 0;
    int pos = 0;
    // Asked before each step with the step; true refuses it.
    std::function<bool(int delta)> onDelta;

    // One click on the up (or right) arrow, or the other one.
    void step(bool up);

private:
    bool wrap_;
    QToolButton* up_;
    QToolButton* down_;
};

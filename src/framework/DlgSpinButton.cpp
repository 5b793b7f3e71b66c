/*
 * A pair of auto-repeating arrow buttons, where each click calls step. step moves pos by one
 * towards the upper or lower end of the range and then clamps it, or wraps it when wrap_ is set;
 * onDelta may refuse the step first.
 */
#include "framework/DlgSpinButton.h"

#include <QBoxLayout>
#include <QToolButton>

DlgSpinButton::DlgSpinButton(bool horizontal, bool wrap, QWidget* parent) : QWidget(parent), wrap_(wrap)
{
    auto* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(horizontal ? QSize(14, 18) : QSize(16, 11));
    }
    // The left arrow steps down, so down_ goes first in a horizontal row.
    if (horizontal) {
        layout->addWidget(down_);
        layout->addWidget(up_);
    } else {
        layout->addWidget(up_);
        layout->addWidget(down_);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(true); });
    connect(down_, &QToolButton::clicked, this, [this] { step(false); });
}

void DlgSpinButton::step(bool up)
{
    // The up arrow moves towards the upper end of the range, whichever way round it is.
    const int delta = (upper >= lower) == up ? 1 : -1;
    // onDelta sees the delta before any clamping; returning true leaves pos unchanged.
    if (onDelta && onDelta(delta))
        return;
    // With the default range (lower 100, upper 0) the up arrow gives delta -1, and lo is 0, hi is
    // 100. From pos 0, next is -1, so pos stays 0, or becomes 100 with wrap.
    const int lo = lower < upper ? lower : upper;
    const int hi = lower < upper ? upper : lower;
    int next = pos + delta;
    if (next < lo)
        next = wrap_ ? hi : lo;
    else if (next > hi)
        next = wrap_ ? lo : hi;
    pos = next;
}

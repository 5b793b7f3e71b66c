#pragma once
// QCustomPlot's ticker for linear axes with the axis' own count of minor ticks between labels.
#include <qcustomplot.h>

class LinearAxisTicker : public QCPAxisTicker {
public:
    explicit LinearAxisTicker(int minorTicks) : minorTicks_(minorTicks < 0 ? 0 : minorTicks) {}
    int MinorTicks() const { return minorTicks_; }

protected:
    int getSubTickCount(double) override { return minorTicks_; }

private:
    int minorTicks_;
};

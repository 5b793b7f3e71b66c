#pragma once
// QCustomPlot ticker for our log axes: 1-2-5 labels per decade ("20", "50", "100", ..., "1k",
// "2k", "5k", "10k", "20k") and minor ticks at 2..9.
#include <qcustomplot.h>

class LogAxisTicker : public QCPAxisTicker {
public:
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override;
};

/*
 * Fills QCustomPlot's tick, minor-tick and label lists from LogAxisTicks::Make over the range's
 * two ends. The locale, format character and precision passed in are not used.
 */
#include "chart/ui/LogAxisTicker.h"

#include "chart/LogAxisTicks.h"
#include "framework/AfxText.h"

void LogAxisTicker::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                             QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    const LogAxisTicks t = LogAxisTicks::Make(range.lower, range.upper);
    ticks.clear();
    for (double v : t.ticks)
        ticks.append(v);
    // Either output pointer may be null; each list is cleared and refilled only when given.
    if (subTicks) {
        subTicks->clear();
        for (double v : t.minorTicks)
            subTicks->append(v);
    }
    if (tickLabels) {
        tickLabels->clear();
        for (const CString& l : t.labels)
            tickLabels->append(AfxTextToQt(l));
    }
}

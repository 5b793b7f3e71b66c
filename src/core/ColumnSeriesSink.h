#pragma once
// Where a column-data file puts its curves: one plot's chart. The plot view gives one per plot.
#include "platform/CString.h"

class ColumnSeriesSink {
public:
    virtual ~ColumnSeriesSink() = default;
    // A new fast-line series for curve j (from 0), made active.
    virtual void BeginCurve(int curve) = 0;
    virtual void AddPoint(int curve, double x, double y) = 0;
    virtual void SetCurveTitle(int curve, const CString& title) = 0;
};

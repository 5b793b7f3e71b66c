/*
 * Stores a series as parallel arrays. x and y always exist; z values, null flags and labels are
 * created only when first needed and are then kept at the same length as x. Each change goes
 * through Changed, which stamps a new revision and drops the cached statistics. Stats then
 * rebuilds the x and y extents and the ascending flag on the next query.
 */
#include "chart/ChartSeries.h"

#include <atomic>
#include <cmath>

namespace {
// A single counter shared by all series, so no two series ever carry the same revision value. It
// is atomic so that concurrent increments stay distinct.
std::atomic<unsigned long> g_revision{0};
}

bool ChartSeries::IsKnownKind(int kind)
{
    switch (kind) {
    case Line: case Bar: case Area: case Point: case FastLine: case Shape: case Surface:
    case ThinBar: case Grid3D: case ColorGrid: case Points3D:
        return true;
    default:
        return false;
    }
}

ChartSeries::ChartSeries(int kind) : kind(kind) { Changed(); }

void ChartSeries::Changed()
{
    revision_ = ++g_revision;
    statsValid_ = false;
}

// Linear search for the first exact match. A NaN x is never found.
int ChartSeries::Locate(double x) const
{
    for (size_t i = 0; i < x_.size(); ++i)
        if (x_[i] == x)
            return static_cast<int>(i);
    return -1;
}

int ChartSeries::AddXY(double x, double y, const CString& label)
{
    x_.push_back(x);
    y_.push_back(y);
    // Optional arrays grow in step with a default value, so indices stay aligned.
    if (!z_.empty())
        z_.push_back(0.0);
    if (!null_.empty())
        null_.push_back(0);
    // The first labelled point makes the list (empty labels for the points before it).
    if (!label.IsEmpty() || !labels_.empty()) {
        // For example, three unlabelled points followed by one labelled "A" leave three empty
        // labels, with "A" at index 3.
        labels_.resize(x_.size() - 1);
        labels_.push_back(label);
    }
    Changed();
    return Count() - 1;
}

int ChartSeries::AddNullXY(double x, double y, const CString& label)
{
    int i = AddXY(x, y, label);
    SetNull(i, true);
    return i;
}

int ChartSeries::AddXYZ(double x, double y, double z, const CString& label)
{
    // z_ is padded first so that AddXY's push keeps it aligned. The resize then adds the slot when
    // z_ was empty, and the new point's z is written last.
    if (z_.size() < x_.size())
        z_.resize(x_.size(), 0.0);
    int i = AddXY(x, y, label);
    z_.resize(x_.size(), 0.0);
    z_.back() = z;
    return i;
}

bool ChartSeries::AddArrays(std::vector<double>&& x, std::vector<double>&& y)
{
    // Arrays of different lengths are refused, and the series is left unchanged.
    if (x.size() != y.size())
        return false;
    // A bare series takes the vectors over by move, without copying the points.
    if (x_.empty() && z_.empty() && null_.empty() && labels_.empty()) {
        x_ = std::move(x);
        y_ = std::move(y);
    } else {
        x_.insert(x_.end(), x.begin(), x.end());
        y_.insert(y_.end(), y.begin(), y.end());
        if (!z_.empty())
            z_.resize(x_.size(), 0.0);
        if (!null_.empty())
            null_.resize(x_.size(), 0);
        if (!labels_.empty())
            labels_.resize(x_.size());
    }
    Changed();
    return true;
}

void ChartSeries::Clear()
{
    // Memory goes back at once: a cleared 16 M-point series must not linger.
    std::vector<double>().swap(x_);
    std::vector<double>().swap(y_);
    std::vector<double>().swap(z_);
    std::vector<unsigned char>().swap(null_);
    std::vector<CString>().swap(labels_);
    Changed();
}

void ChartSeries::SetNull(int i, bool isNull)
{
    if (i < 0 || i >= Count())
        return;
    if (null_.empty()) {
        // Clearing a flag that was never set changes nothing and keeps the revision.
        if (!isNull)
            return;
        null_.resize(x_.size(), 0);
    }
    null_[static_cast<size_t>(i)] = isNull ? 1 : 0;
    Changed();
}

void ChartSeries::Stats() const
{
    if (statsValid_)
        return;
    auto widen = [](Extent& e, double v) {
        if (!std::isfinite(v))
            return;
        if (!e.any) {
            e.any = true;
            e.min = e.max = v;
        } else {
            if (v < e.min) e.min = v;
            if (v > e.max) e.max = v;
        }
        if (v > 0) {
            if (!e.anyPositive) {
                e.anyPositive = true;
                e.minPositive = e.maxPositive = v;
            } else {
                if (v < e.minPositive) e.minPositive = v;
                if (v > e.maxPositive) e.maxPositive = v;
            }
        }
    };
    xExtent_ = Extent();
    yExtent_ = Extent();
    ascending_ = true;
    const size_t n = x_.size();
    // Every x counts toward the ascending flag, including null points. Null points are left out of
    // the extents, and widen ignores non-finite values. The positive part of each extent serves
    // log axes.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && x_[i] < x_[i - 1])
            ascending_ = false;
        if (!null_.empty() && null_[i])
            continue;
        widen(xExtent_, x_[i]);
        widen(yExtent_, y_[i]);
    }
    statsValid_ = true;
}

const ChartSeries::Extent& ChartSeries::XExtent() const
{
    Stats();
    return xExtent_;
}

const ChartSeries::Extent& ChartSeries::YExtent() const
{
    Stats();
    return yExtent_;
}

bool ChartSeries::XAscending() const
{
    Stats();
    return ascending_;
}

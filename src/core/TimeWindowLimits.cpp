/*
 * Converts a window's stored limits between time units and sample indices against the data of a
 * source. The indices are clamped into the data and written back into the shared settings record,
 * together with the stored values snapped to whole samples when the source names a measurement.
 * The object caches the last lower and upper indices. The upper computation reads the cached
 * lower, so the lower must be computed first, as Refresh does. Each conversion asks the source for
 * its sample rate again.
 */
#include "core/TimeWindowLimits.h"

#include <cmath>
#include <cstdio>

#include "core/CAxisType.h"
#include "core/TimeWindowSource.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"

namespace {

// A unit index outside the table selects milliseconds instead of reading past the table.
const CAxisType& Unit(int unit)
{
    const auto& units = CAxisType::TimeAxisUnits();
    return units[unit >= 0 && unit < static_cast<int>(units.size()) ? unit : CAxisType::MILLISECONDS];
}

}  // namespace

TimeWindowLimits::TimeWindowLimits(TimeWindowSettings& window, const TimeWindowSource& source, int timeDataUnit,
                                   double speedOfSound)
    : w_(window), source_(source), timeDataUnit_(timeDataUnit), c_(speedOfSound)
{
    // The cache starts from the record's last derived indices, so GetWindowLength has values
    // before any recomputation.
    lowerSamples_ = window.windowLowerLimitSamples;
    upperSamples_ = window.windowUpperLimitSamples;
}

// Rounds half up: 2.5 gives 3, and -2.5 gives -2.
double TimeWindowLimits::Rounded(double x) { return std::trunc(x + 0.5); }

double TimeWindowLimits::SampleRate() const
{
    double fs = 0;
    int length = 0;
    source_.GetSampleRateAndLength(fs, length);
    return fs;
}

double TimeWindowLimits::SamplesToUnit(int unit, double samples) const
{
    return Unit(unit).SamplesToUnit(samples, SampleRate(), c_);
}

double TimeWindowLimits::UnitToSamples(int unit, double value) const
{
    return Unit(unit).UnitToSamples(value, SampleRate(), c_);
}

int TimeWindowLimits::GetLowerLimitSamples()
{
    UpdateLimitsFromLower(timeDataUnit_, w_.lowerLimit);
    return static_cast<int>(lowerSamples_);
}

int TimeWindowLimits::GetUpperLimitSamples()
{
    UpdateUpperLimit(timeDataUnit_, w_.upperLimit);
    return static_cast<int>(upperSamples_);
}

void TimeWindowLimits::Refresh()
{
    w_.windowLowerLimitSamples = GetLowerLimitSamples();
    w_.windowUpperLimitSamples = GetUpperLimitSamples();
}

int TimeWindowLimits::GetWindowLength() const
{
    // For example, lower 100 and upper 1099 give 1000 samples.
    const int n = static_cast<int>(std::trunc(upperSamples_ - lowerSamples_ + 1.0));
    if (n < 1)
        AfxMessageBox("Possible Error. The time data window size is not correct.");
    return n;
}

void TimeWindowLimits::UpdateLimitsFromLower(int unit, double lower)
{
    double fs = 0;
    int length = 0;
    source_.GetSampleRateAndLength(fs, length);
    lowerSamples_ = Rounded(UnitToSamples(unit, lower));
    // The upper index is recomputed from the stored upper limit here; only the end-of-data branch
    // below changes it further.
    upperSamples_ = Rounded(UnitToSamples(unit, w_.upperLimit));
    if (lowerSamples_ < 0)
        lowerSamples_ = 0;
    // A lower limit on the last sample or beyond leaves no room for a window after it: the
    // window becomes the last two samples (one, or none, of shorter data).
    if (lowerSamples_ >= length - 1) {
        // For example, 1000 samples and a lower of 1200 give lower 998 and upper 999.
        lowerSamples_ = length - 2 < 0 ? 0 : length - 2;
        upperSamples_ = length - 1;
    }
    if (source_.NamesMeasurement())
        w_.lowerLimit = SamplesToUnit(unit, lowerSamples_);
    w_.windowLowerLimitSamples = static_cast<int>(lowerSamples_);
}

void TimeWindowLimits::UpdateUpperLimit(int unit, double upper)
{
    const bool named = source_.NamesMeasurement();
    if (named)
        w_.upperLimit = upper;
    double fs = 0;
    int length = 0;
    source_.GetSampleRateAndLength(fs, length);
    // In fixed-length mode the end is lowerLimit + fixedLength in the same unit, so 5 ms + 200 ms
    // gives the sample at 205 ms. Otherwise the end is `upper`.
    upperSamples_ = IsFixedLengthMode() ? Rounded(UnitToSamples(unit, w_.fixedLength + w_.lowerLimit))
                                        : Rounded(UnitToSamples(unit, upper));
    // An upper at or before the lower is moved two samples past it, so lower 500 and upper 400
    // give 502.
    if (upperSamples_ <= lowerSamples_)
        upperSamples_ = lowerSamples_ + 2;
    // The guard against a negative upper comes before the clamp to the data, so that it cannot
    // point past the end of data of two samples or fewer.
    if (upperSamples_ < 0)
        upperSamples_ = 2;
    if (length - 1 < upperSamples_)
        upperSamples_ = length - 1;
    if (named)
        w_.upperLimit = SamplesToUnit(unit, upperSamples_);
    w_.windowUpperLimitSamples = static_cast<int>(upperSamples_);
}

void TimeWindowLimits::SetLowerLimitSamples(int unit, int n) { w_.lowerLimit = SamplesToUnit(unit, n); }

void TimeWindowLimits::SetUpperLimitSamples(int unit, int n) { w_.upperLimit = SamplesToUnit(unit, n); }

void TimeWindowLimits::SetFixedLength(int unit, double length)
{
    w_.fixedLength = length;
    w_.fixedLengthSamples = static_cast<int>(std::round(UnitToSamples(unit, length)));
}

double TimeWindowLimits::GetShortWindowLength(int unit)
{
    if (!source_.NamesMeasurement())
        return 0.0;
    // The short-window length is kept as millisecond text whatever `unit` is, and it is converted
    // through samples.
    const double samples = UnitToSamples(CAxisType::MILLISECONDS, AfxAtof(w_.adaptiveWinLen));
    // This also snaps the stored lower limit to the cached lower index.
    w_.lowerLimit = SamplesToUnit(unit, lowerSamples_);
    return SamplesToUnit(unit, samples);
}

void TimeWindowLimits::SetShortWindowEnd(int unit, double position)
{
    const double s = Rounded(UnitToSamples(unit, position));
    // The length is measured from the cached lower index and is at least 2 samples. At 48 kHz, an
    // end 480 samples after the lower gives "10.000".
    double d = std::trunc(s - lowerSamples_);
    if (d < 2)
        d = 2;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", SamplesToUnit(CAxisType::MILLISECONDS, d));
    w_.adaptiveWinLen = text;
}

void TimeWindowLimits::ChangeTimeUnit(int newUnit)
{
    // The conversion passes through whole samples of the old unit, so a value between samples
    // moves to the nearest one.
    const int from = w_.valuesUnit;
    lowerSamples_ = Rounded(UnitToSamples(from, w_.lowerLimit));
    upperSamples_ = Rounded(UnitToSamples(from, w_.upperLimit));
    const double fixed = Rounded(UnitToSamples(from, w_.fixedLength));
    w_.lowerLimit = SamplesToUnit(newUnit, lowerSamples_);
    w_.upperLimit = SamplesToUnit(newUnit, upperSamples_);
    w_.fixedLength = SamplesToUnit(newUnit, fixed);
    w_.fixedLengthSamples = static_cast<int>(fixed);
    w_.valuesUnit = newUnit;
}

bool TimeWindowLimits::SetEndAsUpperLimit(int unit)
{
    double fs = 0;
    int length = 0;
    if (!source_.GetSampleRateAndLength(fs, length))
        return false;
    w_.upperLimit = SamplesToUnit(unit, length - 1);
    return true;
}

void TimeWindowLimits::SetLowerFromDetectedStart(int start, int unit) { w_.lowerLimit = SamplesToUnit(unit, start - 1); }

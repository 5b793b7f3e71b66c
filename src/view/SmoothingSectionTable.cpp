/*
 * Binds the five smoothing keys, in file order, to one record: the bandwidth type as an integer,
 * the rest as text.
 */
#include "view/SmoothingSectionTable.h"

PostProcTable SmoothingSectionTable(SmoothingSettings& s)
{
    PostProcTable t;
    t.Int("Smoothing_BandwidthType", &s.bandwidthType)
        .String("Smoothing_PointsPerBandwidth", &s.pointsPerBandwidth)
        .String("Smoothing_StartWithOctave", &s.startOctaveHz)
        .String("Smoothing_FractionBandwidth", &s.fraction)
        .String("Smoothing_ConstantBandwidth", &s.constantHz);
    return t;
}

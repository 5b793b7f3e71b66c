/*
 * Builds the same five rows as SmoothingSectionTable, bound to this record's members. The table
 * keeps pointers into the record, so the record must outlive it.
 */
#include "view/SmoothingSettings.h"

PostProcTable SmoothingSettings::SectionTable()
{
    PostProcTable t;
    t.Int("Smoothing_BandwidthType", &bandwidthType)
        .String("Smoothing_PointsPerBandwidth", &pointsPerBandwidth)
        .String("Smoothing_StartWithOctave", &startOctaveHz)
        .String("Smoothing_FractionBandwidth", &fraction)
        .String("Smoothing_ConstantBandwidth", &constantHz);
    return t;
}

#pragma once
// One filter choice of the filter settings: what the time plots, the oscilloscope and the
// measurement's user-defined emphasis filter with. Plain values; the design lives with the
// computations.
#include "platform/CString.h"

// One filter choice of the filter settings ("Filter_..." keys).
struct FilterSettings {
    CString octave = "1";                    // "Filter_Octave", bandwidth as an octave fraction
    CString bpBsCenterFreq = "100";          // "Filter_BP_BS_CenterFreq" (lower edge for type 5)
    CString bpBsCenterFreqEnd = "1000";      // "Filter_BP_BS_CenterFreqEnd" (upper edge for type 5)
    bool multipleBands = false;              // "Filter_MultipleBands"
    CString cutOff = "100";                  // "Filter_CutOff"
    CString bpBsOrder = "6 (standard)";      // "Filter_BP_BS_Order", the number at its start
    CString lpHpOrder = "6";                 // "Filter_LP_HP_Order"
    // "Filter_Type": 0 "BandPass", 1 "BandStop", 2 "LowPass", 3 "HighPass",
    // 4 "Room Acoustics Bandpass", 5 "LowPass and HighPass".
    int type = 0;
    int bpBsType = 0;                        // "Filter_BP_BS_Type": 0 forward, 1 forward/reverse, 2 backwards
    int lpHpType = 0;                        // "Filter_LP_HP_Type", the same for low- and high-pass
    int roomAcousticsBandwidth = 0;          // the bandwidth code of the room-acoustics bank

    bool IsForwardReverse() const
    {
        if (type == 4)
            return false;
        return (type == 0 || type == 1 ? bpBsType : lpHpType) == 1;
    }
    // calculationBandwidth: the view's calculation options bandwidth (3 is one-third octaves).
    bool IsBackwards(int calculationBandwidth) const
    {
        if (type == 4)
            return calculationBandwidth == 3;
        return (type == 0 || type == 1 ? bpBsType : lpHpType) == 2;
    }
    bool operator==(const FilterSettings&) const = default;
};

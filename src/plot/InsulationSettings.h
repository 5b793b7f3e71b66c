#pragma once
// The sound insulation settings a plot window keeps for its airborne and impact ratings, with the
// results of the last rating that ran to the end; the window's setup file stores the settings.
#include <vector>

#include "mlib/M.h"
#include "platform/CString.h"

struct AirborneSettings {
    CString area = "40";            // "Airborne_Area": S, m^2 (text, read as a number when rating)
    CString refReverb = "0.5";      // "Airborne_RefReverb": T0, s
    CString volume = "400";         // "Airborne_Volume": V of the receiving room, m^3
    int infoToFooter = 0;           // "Airborne_InfoToFooter": correction factors in the footer
    int parameterType = 0;          // "Airborne_ParameterType": 0 R', 1 D, 2 Dn, 3 DnT
    int ifSmallArea = -1;           // "Airborne_IfSmallArea": 1 "S = 10", else S = max(S, V/7.5)
    double defaultValue = 0.5;      // "Airborne_DefaultValue": first offer for a missing band
    int backgroundNoise = 0;        // "Airborne_BackgroundNoise": background measured separately
    CString volumeSource;           // "Airborne_VolumeSource": V of the sending room (kept only)
    int fieldMeasurement = 0;       // "Airborne_FieldMeasurement" (kept only)
    // Results of the last rating that ran to the end.
    CString result;
    CString footer;
    int rating = 0;
    std::vector<int> adaptationTerms;   // C, Ctr, C50-3150, C50-5000, C100-5000, Ctr50-3150, Ctr50-5k, Ctr100-5k
    bool operator==(const AirborneSettings&) const = default;
};

struct ImpactSettings {
    CString volume = "100";         // "ImpVolume": V of the receiving room, m^3
    CString refReverb = "0.5";      // "ImpRefReverb": T0, s
    double defaultValue = 0.5;      // "ImpDefaultVal"
    int parameter = 0;              // "ImpParameter": 0 L'n,w, 1 L'nT,w, 2 weighted reduction
    int footer = 0;                 // "ImpFooter": correction factors in the footer
    // "Display this dialog box before calculation": off until the dialog has been shown once.
    bool showBeforeCalc = false;
    CString result;
    CString axisLabel;
    CString footerText;
    bool operator==(const ImpactSettings&) const = default;
};

// What a rating hands its window to plot: the rated curve over the band frequencies and the
// shifted reference curve over the rating bands.
struct RatingCurves {
    mlib::M<double> f, values, fRef, ref;
};

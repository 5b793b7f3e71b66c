/*
 * Turns the settings gathered in PlotTypeTitleInput into the active plot's title. Build switches
 * on the plot type and, for frequency response, on the display and level types. It looks texts up
 * in fixed tables through pick and hands room acoustics to RoomAcoustics.
 */
#include "view/PlotTypeTitle.h"

#include <array>
#include <cstdlib>

#include "core/ValueFormatting.h"

namespace {

template <size_t N>
CString pick(const std::array<const char*, N>& table, int i)
{
    // Settings from files may hold any number: out of range gives no text.
    return i >= 0 && static_cast<size_t>(i) < N ? CString(table[static_cast<size_t>(i)]) : CString();
}

const std::array<const char*, 11> kDisplayNames = {
    "Magnitude", "Real Part", "Imaginary Part", "1-Oct. Integrated", "1/3-Oct. Integrated",
    "Spec. Loudness (diffuse)", "Spec. Loudness (free)", "Airborne Sound Red.", "Reflection Coefficient",
    "Absorption Coefficient", "Impact SPL"};

const std::array<const char*, 2> kWaterfallModes = {"ETF (Energy Time Frequency)", "CSD (Cumulative Spectral Decay)"};

const std::array<const char*, 21> kRoomParameters = {
    "Initial Time Delay", "RT-60 Reverberation time (T30)", "RT-60 Early decay time (EDT)",
    "RT-60 User defined reverb time", "Centre time (Tc)", "Clarity (C)", "Definition (D)", "Strength (G)",
    "Late lateral strength (LG)", "Lateral fraction (LF)", "Lateral fraction cosine (LFC)", "IACC total",
    "IACC early", "IACC late", "Support (ST1)", "Modulation Transfer Index (MTI)",
    "Speech Transmission Index (STI)", "STIr Female", "STIr Male", "Rapid Speech Transmission Index (RASTI)",
    "%ALcons (STI-based)"};

const std::array<const char*, 13> kParameterNames = {
    "RMS", "Energy", "Energy (1/3 oct. summed)", "dBA", "dBB", "dBC", "Delay", "THD + N (Internal sine)",
    "THD (Internal sine)", "THD + N (External sine)", "Level[Freq.]", "Level", "Polarity"};

}  // namespace

CString PlotTypeTitle::DisplayName(int d) { return pick(kDisplayNames, d); }
CString PlotTypeTitle::WaterfallModeName(int mode) { return pick(kWaterfallModes, mode); }
CString PlotTypeTitle::RoomParameterName(int p) { return pick(kRoomParameters, p); }

CString PlotTypeTitle::LevelPrefix(const CString& unit)
{
    if (unit == "Pres. [Pa]")
        return "SPL ";
    if (unit == "Vel. [m/s]")
        return "Lv (velocity re. 10-9 m/s^2) ";
    if (unit == "Acc[m/s^2]")
        return "La (acceleration re. 10-6 m/s^2) ";
    if (unit == "Force [N]")
        return "Lf (force re. 10-6 N) ";
    if (unit == "Displ. [m]")
        return "Displacement ";
    return CString();
}

CString PlotTypeTitle::RoomAcoustics(const PlotTypeTitleInput& in)
{
    const int p = in.roomParameter;
    // The user-defined reverb time takes its number from the two limits, read with atof, so text
    // that is no number reads as 0. Limits 1 and 21 give 20.5, truncated to T20.
    if (p == 3) {
        const double a = std::atof(in.userLimit1.c_str());
        const double b = std::atof(in.userLimit2.c_str());
        return CString::Formatted("%s (T%d)", RoomParameterName(3).c_str(), static_cast<int>(b - a + 0.5));
    }
    if (p == 7) {
        // For strength, mode 0 is SPL, mode 1 is uncalibrated, and any other value gives the
        // calibrated text.
        if (in.strengthMode == 0)
            return "SPL";
        return in.strengthMode == 1 ? "Uncalibrated Strength (G)" : "Calibrated Strenght (G)";
    }
    return RoomParameterName(p);
}

CString PlotTypeTitle::Build(const PlotTypeTitleInput& in)
{
    CString suffix;
    // The suffix is worked out up front, but only the frequency-response, phase, type 6 and
    // waterfall branches append it.
    if (in.timeProcessingFirst && !in.processingPrefix.IsEmpty())
        suffix = ", " + in.processingPrefix;
    if (!in.hasPlotInfo)
        return "(empty)";
    const int L = in.levelType;
    switch (in.plotType) {
    case 0:
    case 1:
    case 2:
    case 3:
        return in.timeDataTitle;
    case 4: {
        const int D = in.displayType;
        if (D >= 0 && D <= 2) {
            // Harmonic distortion takes the title unless the fundamental is placed in this plot
            // and this is the first frequency plot.
            const bool fundamentalHere = in.plotFundamental && in.distortionPlacement == 1 && in.firstFrequencyPlot;
            CString text;
            if (in.harmonicDistortion && !fundamentalHere) {
                text = "Harmonic Distortion";
            } else {
                // Example: calibration on, level type 2, transient with scope-mode transfer, unit
                // "Pres. [Pa]", display 0, y scaling 1 and smoothing give "Smoothed Square Root of
                // SPL Frequency Response Magnitude". A calibrated level type outside 1 to 4
                // matches no branch.
                if (!in.levelCalibration) {
                    text = "Frequency Response " + DisplayName(D);
                } else if (L == 1) {
                    text = "Power Spectrum";
                } else if (L == 2 && in.transient && in.scopeModeTransfer) {
                    text = LevelPrefix(in.unitText) + "Frequency Response " + DisplayName(D);
                } else if (L == 2) {
                    text = "Energy Spectrum";
                } else if (L == 3) {
                    text = "PSD";
                } else if (L == 4) {
                    text = "ESD (Energy Spectrum Density)";
                }
                if (in.yScaling == 1)
                    text = "Square Root of " + text;
            }
            if (in.smoothing)
                text = "Smoothed " + text;
            return text + suffix;
        }
        if (D == 3 || D == 4)
            return CString(L == 1 ? "Power Spectrum" : "Energy Spectrum") + " " + DisplayName(D) + suffix;
        if (D == 5 || D == 6 || D == 8 || D == 9)
            return DisplayName(D);
        if (D == 7)
            return in.airborneLabel;
        if (D == 10)
            return in.impactLabel;
        return CString();
    }
    case 5: {
        // The title is Phase Function for non-transient data, or for transient scope-mode transfer
        // at level type 1, and Phase Response otherwise.
        const bool function = !in.transient || (in.scopeModeTransfer && L == 1);
        return CString(function ? "Phase Function" : "Phase Response") + suffix;
    }
    case 6:
        return in.plotInfoName + suffix;
    case 7: {
        const CString mode = WaterfallModeName(in.waterfallMode);
        // An out-of-range waterfall mode returns empty rather than a bare suffix.
        return mode.IsEmpty() ? CString() : mode + suffix;
    }
    case 8:
        return in.plotInfoName;
    case 9:
        return RoomAcoustics(in);
    case 10:
        // Index 13 is one past the 13-entry table and names the level at the chosen frequency
        // instead.
        if (in.parameterIndex == 13)
            return "Level @ " + FormatValueAuto(in.parameterFrequency) + " Hz";
        return pick(kParameterNames, in.parameterIndex);
    default:
        return CString();
    }
}

#pragma once
// The room-acoustics driver: turns a plot view's routed impulse responses and its room-acoustics
// settings into one call of racpar, reports its error and warning codes, and on success moves the
// view's general time window to the detected start of the response. Two callers: the
// room-acoustics plot type (one plotted parameter) and the view's Calculate commands (a whole set).
#include <functional>

#include "mlib/M.h"
#include "platform/CString.h"
#include "plot/PlotSettings.h"
#include "rat/RoomAcProgress.h"
#include "rat/RoomAcStartDetection.h"

class CMeasurement;
class PlotViewServices;

// The eight matrices racpar takes (response and sampling frequency aside) and its start detection.
struct RacparArguments {
    double miketype = 0;
    mlib::M<double> options;            // 1 x 7
    mlib::M<double> settings;           // 1 x 25, or empty for racpar's own sets
    mlib::M<double> limits;             // 1 x 13
    mlib::M<double> direnergyoptions;   // 1 x 12
    mlib::M<double> mtfoptions;         // 1 x 16
    RoomAcStartDetection start;
};

// What the arguments are built from.
struct RacparRecipe {
    CalculationOptions calculation;
    UserDefinedSettings userDefined;
    int plotted = 1;                    // the room-acoustics plot's parameter index
    bool fromPlot = false;
    int lowerLimitSamples = 0;          // the general time window, 0-based samples
    int upperLimitSamples = 0;
    bool calibrated = false;            // the analysed input is hardware-calibrated
};

// The arguments and what the driver must tell the user before (or instead of) the call.
struct RacparBuild {
    enum Stop { kNone, kThirdOctavePlot, kIsoStrengthThirdOctave };
    RacparArguments args;
    Stop stop = kNone;
    bool checkSpeechNoise = false;      // the speech-noise measurement check runs
    bool userSpeechWarning = false;     // speech parameters in the user set ignore the noise
};

// Pure: the argument matrices for a recipe. Parameter sets outside 0 .. 6 count as 0.
RacparBuild BuildRacparArguments(const RacparRecipe& recipe);

// The clarity text: one number, or two joined by "&" (smaller first); `two` tells which.
void ParseClarityTimes(const CString& text, double& smaller, double& larger, bool& two);

using RacparFunction = std::function<mlib::M<mlib::M<double>>(
    const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& miketype,
    const mlib::M<double>& options, const mlib::M<double>& settings, const mlib::M<double>& limits,
    const mlib::M<double>& direnergyoptions, const mlib::M<double>& mtfoptions, mlib::M<double>& errmsg,
    mlib::M<double>& warnmsg, const RoomAcStartDetection& start, RoomAcProgress* progress)>;

// The program's racpar.
RacparFunction DefaultRacpar();

// Runs the computation: the plot path (fromPlot) analyses (measurement, channel); the view path
// the response routed to the view's plot 0, or plot 1 on the second run of a dual omni pair, and
// sets fileName to the default text file. False after the message of whatever stopped it (or
// silently after a cancel); the view's settings are as before except the time window's start.
bool ComputeRoomAcParameters(bool second, bool fromPlot, mlib::M<mlib::M<double>>& pars, double& fs,
                             mlib::M<double>& irname, CMeasurement* measurement, int channel, CString& fileName,
                             PlotViewServices& view, const RacparFunction& racpar = DefaultRacpar());

// The warning for speech parameters computed with the noise of a measurement that was averaged or
// not calibrated; at most one message.
void CheckSpeechNoiseMeasurement(CMeasurement* measurement, int channel);

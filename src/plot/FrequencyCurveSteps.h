#pragma once
// The computing steps of one curve of the frequency-response plot type, free of the chart and of
// questions to the user, so that a plot window can run them for many channels on worker threads
// as well as one channel at a time. They read the view's settings and data; they change none.
#include "mlib/M.h"
#include "platform/CString.h"

class CMeasurement;
class PlotViewServices;
struct FreqResponseSettings;

// The band path: octave or third-octave levels by time-domain filtering, less the unit's
// reference level on a calibrated channel. False after the band computation's message.
bool FrequencyCurveBands(mlib::M<double>& f, mlib::M<double>& H, CMeasurement* measurement, int channel,
                         PlotViewServices& view);

// The channel's complex response with the reference measurement applied, f and H as rows.
bool FrequencyCurveSpectrum(mlib::M<double>& f, mlib::M<double>& H, CMeasurement* measurement, int channel,
                            PlotViewServices& view);

// H becomes the plot type's quantity: 1 the real part, 2 the imaginary part, 8 the reflection
// and 9 the absorption of a surface hit at an incidence of cos(angle) = incidenceCos, any other
// type the magnitude.
void FrequencyCurveQuantity(mlib::M<double>& H, int type, double incidenceCos);

// The incidence angle in radians from "theta = <number>[,...]" in a channel comment; 0 without it.
double FrequencyCurveIncidence(const CString& comment);

// Whether the settings smooth the curve (the band and loudness types always do).
bool FrequencyCurveSmoothed(const FreqResponseSettings& fr);
// The smoothing of the settings (already validated); the band types smooth into their bands.
// energy: the channel's levels are energies.
void FrequencyCurveSmoothing(mlib::M<double>& f, mlib::M<double>& H, const FreqResponseSettings& fr, double fs,
                             bool energy);

// The compensation files (an empty path: none), the conversion to the y axis' unit and the level shift, with the
// total of a band table carried through. lo..hi is the range a shift to the maximum or mean
// uses. False after "Could not calculate frequency response".
bool FrequencyCurveLevels(mlib::M<double>& f, mlib::M<double>& H, const FreqResponseSettings& fr, bool distortion,
                          double fs, float lo, float hi, const CString& micFile, const CString& tuneFile);

// The phase curve of the phase plot type by the view's phase settings (smoothing validated).
bool FrequencyCurvePhase(mlib::M<double>& f, mlib::M<double>& P, CMeasurement* measurement, int channel,
                         PlotViewServices& view);
// The group-delay curve of the group-delay plot type (smoothing validated); false, silently,
// for a spectrum of fewer than three bins.
bool FrequencyCurveGroupDelay(mlib::M<double>& f, mlib::M<double>& G, CMeasurement* measurement, int channel,
                              PlotViewServices& view);

#pragma once
// Time-data processing for the time plots: DC removal, integration and differentiation, and the
// values of the vertical axis (dB, linear or squared) with their shift or scaling.
#include "mlib/M.h"

// h with its DC component removed (bRemoveDC equal to 1) and processed by nProcessType: 0 none,
// 1 integrated (step response), 2 double integrated, 3 derivative, 4 double derivative, 5 and
// 6 none; returned as a column. The DC estimate is the mean of all samples under a full
// Blackman-Harris, Hann, Hamming or Kaiser time window, and the mean of the second half
// (from sample ceil(l/2) on) under the rectangular or a half window: windowType and halfWindow
// are those of the plot view's general time window (type 0 rectangular, 1 to 4 the full
// windows, higher the half windows). One sample or none comes back unchanged; an unknown
// nProcessType returns h after the DC step, in its own shape.
mlib::M<double> TimeDataProcessing(const mlib::M<double>& h, const mlib::M<double>& nProcessType,
                                   const mlib::M<double>& bRemoveDC, const mlib::M<double>& Fs, int windowType,
                                   bool halfWindow);

// The derivative of the sampled curve P with sample spacing DeltaX: central differences inside,
// one-sided at both ends; a row whatever the orientation of P; empty for fewer than 3 points.
mlib::M<double> Derivative(const mlib::M<double>& P, const mlib::M<double>& DeltaX);

// The vertical-axis values of h: nYAxis 0 dB (20 log10(|h| + 1e-20)), 1 linear, 2 squared;
// nPlotType 2 and 3 (energy-time and Schroeder curves) are in dB already and are not converted.
// nYAxisScaling 1 normalises (dB: the maximum becomes 0; linear and squared: divided by the
// largest magnitude when it is not 0), 2 applies YAxisScalingFactor (added in dB, multiplied
// otherwise).
mlib::M<double> ShiftAndComputeYAxis(const mlib::M<double>& h, const mlib::M<double>& nYAxis,
                                     const mlib::M<double>& nYAxisScaling, const mlib::M<double>& YAxisScalingFactor,
                                     const mlib::M<double>& nPlotType);

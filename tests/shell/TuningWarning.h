#pragma once
// The box a start shows while the program has no FFT wisdom yet and tunes itself, as the user
// reads it.
inline constexpr char kTuningWarning[] =
    "Warning! Tavelo may operate slow for up to 30 minutes.\n\nTavelo needs to perform some calculations to "
    "optimize itself for your hardware.  These calculations will be performed while the program is running.  "
    "Until they are complete, the program may be slow for certain operations.\nThe calculations will be "
    "performed only once, and should take less than 30 minutes.";

#pragma once
// The runners of the waterfall, harmonic distortion, parameter plot, guidelines and advanced
// layout settings: each copies the view's record into its dialog and back on OK.
class CTaveloView;

int RunWaterfallSettings(CTaveloView& view, int instance);
int RunHarmonicDistortionSettings(CTaveloView& view, int instance);
int RunParameterPlotSettings(CTaveloView& view, int instance);
int RunGuidelinesSettings(CTaveloView& view, int instance);
int RunAdvancedLayoutSettings(CTaveloView& view, int instance);

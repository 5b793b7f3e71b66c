#pragma once
// The two values of a plot view's general frequency-domain settings that decide how a channel's
// level is shown. The view supplies them; the channel records only read them.
struct CScopeSettings {
    // 0 "Stationary signal (power)", 1 "Transient signal (energy)", 2 "Automatic",
    // 3 "Stationary signal density (PSD)", 4 "Transient signal density (ESD)", 5 "Density automatic".
    int scopeMode = 0;
    // Plot transfer functions in scope mode.
    bool transferFunctionsInScope = false;
};

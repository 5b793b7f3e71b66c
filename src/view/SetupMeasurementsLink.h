#pragma once
// Whether measurement setups carry the measurements in memory (the main window's option
// "Measurements in memory (saved in a setups subfolder)"). The setup chart files of a plot window
// then hold its curves. The main window tells it whenever the option changes.
class SetupMeasurementsLink {
public:
    static bool IsOn();
    static void Set(bool on);
};

#pragma once
// The saving-defaults section of a measurement setup, read into and written from the program's
// saving defaults (the main frame's). While the program starts, a result file named on the
// command line gives the folder, name and file type; a run-and-exit start turns numbering off.
#include "setups/SetupSection.h"

class CSavingDefaults;

class CSavingDefaultsSection : public SetupSection {
public:
    explicit CSavingDefaultsSection(CSavingDefaults& defaults) : m_defaults(defaults) {}
    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

private:
    CSavingDefaults& m_defaults;
};

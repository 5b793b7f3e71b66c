#pragma once
// The sound-card section of a measurement setup, written and read by the program's sound-card
// setup itself (devices by name, mixer lines, switches, product ids).
#include "setups/SetupSection.h"

class SoundCardSetupSection : public SetupSection {
public:
    bool Write(std::ostream& os) const override;
    // Applies what it reads (devices looked up, mixers opened).
    bool Read(std::istream& is) override;
};

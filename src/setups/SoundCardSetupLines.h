#pragma once
// The sound-card section of a measurement setup as its lines: the fixed rows, up to four
// card-specific switches of seven lines each, two product ids and two lists of at most 20 line
// ids. Kept as typed rows until the sound-card setup reads them itself.
#include "setups/SetupKeyTable.h"

class SoundCardSetupLines : public SetupSection {
public:
    static constexpr int kMaxSwitches = 4;
    static constexpr int kMaxLineIds = 20;

    SoundCardSetupLines();   // the section of a fresh sound-card setup
    bool Write(std::ostream& os) const override;
    // Keys compared; switches beyond four and line ids beyond 20 are read and dropped.
    bool Read(std::istream& is) override;
    SetupKeyTable& table() { return table_; }
    const SetupKeyTable& table() const { return table_; }

private:
    SetupKeyTable table_;
};

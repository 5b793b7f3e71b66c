#pragma once
// Lines kept as they stand and written back byte for byte: the end of a measurement setup
// (window layout and main frame) until their owners read them.
#include <string>
#include <vector>

#include "setups/SetupSection.h"

class OpaqueSetupLines : public SetupSection {
public:
    bool Write(std::ostream& os) const override;
    // Takes every line up to the end of the stream.
    bool Read(std::istream& is) override;
    std::vector<std::string>& lines() { return lines_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

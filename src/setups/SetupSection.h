#pragma once
// One section of a setup file: lines that one owner writes and reads back in its own order.
#include <iosfwd>

class SetupSection {
public:
    virtual ~SetupSection() = default;
    // True while the stream stays good.
    virtual bool Write(std::ostream& os) const = 0;
    // False when the section cannot be read (a missing line, a key out of place, a bad value);
    // the section's values then stay as they were.
    virtual bool Read(std::istream& is) = 0;
};

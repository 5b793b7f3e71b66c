#pragma once
// One settings dialog's section of a post-processing setup, written and read in the file's order
// by the dialog that owns it.
#include <iosfwd>

class PostProcSection {
public:
    virtual ~PostProcSection() = default;
    virtual bool Write(std::ostream& os) const = 0;
    virtual bool Read(std::istream& is) = 0;
};

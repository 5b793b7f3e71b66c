/*
 * Write outputs each kept line followed by LF; Read replaces all lines with the stream's remaining
 * lines.
 */
#include "setups/OpaqueSetupLines.h"

#include <istream>
#include <ostream>

#include "setups/SetupKeyTable.h"

bool OpaqueSetupLines::Write(std::ostream& os) const
{
    for (const std::string& l : lines_)
        os << l << '\n';
    return os.good();
}

bool OpaqueSetupLines::Read(std::istream& is)
{
    std::vector<std::string> read;
    std::string line;
    while (SetupKeyTable::ReadLine(is, line))
        read.push_back(line);
    lines_ = std::move(read);
    // Only the end-of-stream bits are cleared, so the caller's stream stays usable.
    is.clear(is.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
    return true;
}

#pragma once
// Asks the kernel to back a large block that has not been touched yet with huge pages: its first
// touch then costs one fault per 2 MB instead of one per 4 KB (a long response's arrays take
// tens of thousands of faults otherwise). Small blocks, and systems without the advice, are
// left as they are.
#include <cstddef>

namespace mlib {

void AdviseHugePages(const void* block, std::size_t bytes);

}  // namespace mlib

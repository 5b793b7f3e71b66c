#pragma once
// Asks the kernel to back a large block that has not been touched yet with huge pages: its first
// touch then costs one fault per 2 MB instead of one per 4 KB (a long response's arrays take
// tens of thousands of faults otherwise). Small blocks, and systems without the advice, are
// left as they are.
#include <cstddef>

namespace mlib {

void AdviseHugePages(const void* block, std::size_t bytes);

// A fresh, zeroed block of at least `bytes`, mapped on its own, starting on a 2 MB boundary and
// advised for huge pages: memory from the allocator seldom starts on such a boundary, and a
// huge page can back only a whole aligned 2 MB of one mapping. The mapping ends on a 2 MB
// boundary too unless what lies past the last one is small, which stays in small pages.
// nullptr when the system refuses the mapping or too many blocks are out at once.
void* MapHugeBlock(std::size_t bytes);
// Gives back a block from MapHugeBlock and returns true; does nothing and returns false for any
// other pointer (nullptr included), so that a caller may ask it about every pointer it frees.
bool UnmapHugeBlock(void* block);
// The blocks out at this moment.
std::size_t HugeBlocksInUse();

}  // namespace mlib

#pragma once
// The Walsh-Hadamard butterflies shared by the MLS transform and FastWalshHadamard. Stage s pairs
// the values whose indices differ in bit s; the lower one becomes a + b, the upper one a - b.
// The stages always run in ascending order, so every blocking of the work gives the same bits.
#include <cstddef>

// Stages first..last-1 over n values (n a multiple of 2^last), in passes of up to three stages.
void WalshHadamardStages(float* w, size_t n, int first, int last);

// Stages 0..order-1 over one block of 2^order values that fits the cache: the low twelve run
// sub-block by sub-block in the first-level cache, the others over the whole block.
void WalshHadamardBlock(float* w, int order);

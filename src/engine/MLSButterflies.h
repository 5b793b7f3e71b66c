#pragma once
// The Walsh-Hadamard butterflies shared by the MLS transform and FastWalshHadamard. Stage s pairs
// the values whose indices differ in bit s; the lower one becomes a + b, the upper one a - b.
// The stages always run in ascending order, so every blocking of the work gives the same bits.
#include <cstddef>
#include <cstdint>

// Stages first..last-1 over n values (n a multiple of 2^last), in passes of up to three stages.
void WalshHadamardStages(float* w, size_t n, int first, int last);

// Three stages over eight rows of width values (width a multiple of four), read from rows
// in + i * inStride and written to rows out + i * outStride (i = 0..7): a radix-8 pass that also
// moves the rows, so that a copy in or out of the cache costs no pass of its own. in may be out.
void WalshHadamard8(const float* in, size_t inStride, float* out, size_t outStride, size_t width);

// Gathers w[i] = from[index[i]] for n values (n a multiple of four) and gives them stages 0 and 1
// on the way.
void GatherWithStages01(float* w, const float* from, const uint16_t* index, size_t n);

// Stages 0..order-1 over one block of 2^order values that fits the cache: the low twelve run
// sub-block by sub-block in the first-level cache, the others over the whole block.
void WalshHadamardBlock(float* w, int order);

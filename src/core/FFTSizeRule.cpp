/*
 * Takes the longer of the two windows when the reference counts, then applies the effective mode
 * to it.
 */
#include "core/FFTSizeRule.h"

#include <algorithm>
#include <cstdlib>

int NextPowerOfTwo(int n)
{
    long long p = 1;
    while (p < n)
        p *= 2;
    // Doubles in long long so the loop cannot overflow int, and caps the result at 2^30; n = 1000
    // gives 1024.
    return static_cast<int>(std::min<long long>(p, 1LL << 30));
}

int EffectiveFFTSizeMode(int mode, const CString& fixedSize)
{
    if (mode < 0 || mode > 2)
        return 0;
    if (mode == 2 && std::atoi(fixedSize.c_str()) < 1)
        return 0;
    return mode;
}

int ComputeFFTSize(int mode, const CString& fixedSize, int windowLength, bool referenceUsed, int referenceLength)
{
    int n = windowLength;
    if (referenceUsed && referenceLength > n)
        n = referenceLength;
    switch (EffectiveFFTSizeMode(mode, fixedSize)) {
    case 1:
        return n;
    case 2:
        // The fixed size is the number that atoi reads from the text's leading digits.
        return std::atoi(fixedSize.c_str());
    default:
        return NextPowerOfTwo(n);
    }
}

#pragma once
// The size of the Fourier transform of the frequency computations, from the size mode of the
// frequency-domain settings and the lengths of the time windows.
#include "platform/CString.h"

// The mode that is in force: 0 zero-pad to the lowest power of two, 1 the window itself, 2 the
// fixed size. A mode outside 0..2 (an edited setup), and a fixed size that reads as less than
// one sample ("0", "", text), fall back to 0, so that every curve still gets a usable size.
int EffectiveFFTSizeMode(int mode, const CString& fixedSize);

// The size: windowLength is the general window's, referenceLength the reference window's, taken
// into account only when referenceUsed (an operation with the reference is chosen).
int ComputeFFTSize(int mode, const CString& fixedSize, int windowLength, bool referenceUsed, int referenceLength);

// The smallest power of two not less than n (1 for n below 2).
int NextPowerOfTwo(int n);

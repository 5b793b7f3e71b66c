#pragma once
// Plain numeric generators on caller-owned buffers: the sine table of the sinusoid excitation,
// linear and exponential sine sweeps as integer samples, where a harmonic's impulse response
// lies in a deconvolved exponential sweep, and the exponent of the next power of two.

// ceil(log2(n)): 1 gives 0, 1000 gives 10, 1024 gives 10. n below 1 gives 0.
int NextPow2Exponent(int n);

// out[i] = amplitude * sin(i * f * 6.283185307 / fs), i = 0 .. count - 1. When fs / f is not
// above 2 a quarter period is added, so the table starts at its peak.
void SineTable(double amplitude, int count, double f, double fs, double* out);

// Writes N = trunc(T * fs + 0.5) samples trunc(amplitude * sin(phi(i / fs)) + 0.5) of a linear
// or exponential sweep from f1 to f2 over T seconds. taper fades both ends; wholePeriods moves
// f2 so that the (linear) phase ends on a whole period; otherwise, without taper, the samples
// after the last sign change are set to 0. The caller sizes out.
void GenerateSineSweep(int* out, bool exponential, double f1, double f2, double T, double amplitude, double fs,
                       bool taper, bool wholePeriods);

// The sample index of the k-th harmonic's impulse response of an exponential sweep from f1 to
// f2 over T seconds, in a circular impulse response of `length` samples whose main impulse lies
// at `start` (backward: the response is reversed). At most length - 1.
int SweepFrequencyToSample(int k, double f1, double f2, double T, int length, double fs, int start, bool backward);

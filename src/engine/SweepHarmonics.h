#pragma once
// The harmonic distortion products of an exponential sweep in its deconvolved response. A
// sweep from f1 to f2 over T seconds plays frequency f at t(f) = T ln(f / f1) / ln(f2 / f1); the
// k-th harmonic of a frequency sounds when the sweep itself reaches k times it, T ln k / ln(f2 /
// f1) seconds later, so after the division by the sweep's spectrum each harmonic's response lies
// that much before the linear response (in a periodic response: at the end of the period when
// the linear response starts near its beginning), harmonic 2 nearest to it.

// Seconds by which harmonic k's response precedes the linear response: T ln k / ln(f2 / f1).
// 0 for a sweep that does not rise (f2 <= f1) or has no length.
double HarmonicAdvanceSeconds(int k, double T, double f1, double f2);

// Removes the harmonics from a periodic response of `length` samples at `rate` Hz: the samples
// before its linear impulse (the first largest magnitude) are set to zero, from as far back as
// the sweep reaches (T seconds, where the highest harmonic in the band lies) up to half the 2nd
// harmonic's advance before the impulse. That half is kept: it lies nearer the linear impulse
// than the 2nd harmonic, and holds the linear response's own onset and whatever rings before
// it. The linear response's tail is never cut: the first `keepSeconds` after the impulse (the
// longest decay the settings expect) stay, even where higher harmonics overlap them. Returns
// the number of samples set to zero.
int RemoveSweepHarmonics(double* h, int length, double rate, double T, double f1, double f2, double keepSeconds);

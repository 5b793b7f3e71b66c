#pragma once
// The one export of the shared library libskardel.so: room-acoustic parameters of one or two
// impulse responses per octave band, written to a text file. A program that loads the library
// at run time looks up the C++ (Itanium-mangled) name of this signature,
// _Z10dll_racparPdS_idiiibiiPcS0_.

#define SKARDEL_EXPORT __attribute__((visibility("default")))

// ir1: the first response, n samples; ir2: the second one, read unless option is 1 (then it
// may be null and column 2 repeats ir1); n: samples per response (at least 1); fs: sampling
// rate in Hz; option: 1 one response; 2 omnidirectional and figure-of-eight pair (adds LF and
// LG); 3, 4 binaural pair (adds an IACC row of NaN); 5 adds the stage support ST1; any other
// value the normal set. deccomp: 0 no truncation of the decay curves, 1 truncation at the
// noise, other values truncation with the tail's energy added. temp: air temperature in
// degrees Celsius. userrt: whether the decay time between rtlow and rthigh (dB, rtlow the
// upper level, e.g. -5 and -25) is added as "Tu(s)". irname: the first line of the file.
// outfile: the path of the tab-separated results file; null or empty means "rap.txt" in the
// current folder.
//
// Returns 0 when the results file was written. Returns -1, and leaves any existing file of
// that name as it was, when an argument is unusable (n < 1, a null ir1, irname or needed ir2,
// a sampling rate that is not positive), when the computation fails (no start of the
// response found, a response shorter than the analysis windows) or when the file cannot be
// written. Host threads may call at the same time; each call computes on threads of its own
// (a few, one per octave band at most) and joins them all before it returns.
SKARDEL_EXPORT int dll_racpar(double* ir1, double* ir2, int n, double fs, int option, int deccomp, int temp,
                              bool userrt, int rtlow, int rthigh, char* irname, char* outfile);

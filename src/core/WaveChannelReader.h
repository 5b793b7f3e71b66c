#pragma once
// One channel of a WAV file in its natural scale: full scale is 1.0 whatever the sample format
// (8 to 32-bit integer PCM; float as stored), so a file made by any program means the same
// level here as in the program that made it. The program's own WAV files are first multiplied
// by the conversion factors they carry, which undoes the normalisation they were saved with.
#include <cstddef>
#include <vector>

#include "platform/CString.h"

// True when the file begins as a WAV file does (RIFF or RF64 form of type WAVE).
bool LooksLikeWaveFile(const CString& path);

// Reads channel (from 0) of a WAV file, at most maxFrames frames of it. False, samples
// untouched, with the reason in error: a phrase that follows the file's name ("does not
// exist", "is not a WAV file", "holds no samples", ...).
bool ReadWaveChannel(const CString& path, int channel, size_t maxFrames, std::vector<double>& samples, CString& error);

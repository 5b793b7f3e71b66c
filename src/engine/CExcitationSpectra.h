#pragma once
// The divisor spectra of FFT deconvolution, made once per run before the devices start: the
// excitation's spectrum and, with the measurement system correction, one spectrum per channel
// holding that channel's correction response too, so that one division removes both.
#include <array>
#include <vector>

#include "mlib/M.h"
#include "platform/CString.h"

class CExcitationSpectra {
public:
    static constexpr int kChannels = 24;

    CExcitationSpectra() = default;
    virtual ~CExcitationSpectra() = default;
    CExcitationSpectra(const CExcitationSpectra&) = delete;
    CExcitationSpectra& operator=(const CExcitationSpectra&) = delete;

    // The program-wide instance.
    static CExcitationSpectra& Instance();

    // Builds the spectra from the program-wide run state and settings; false after a message.
    bool Prepare();
    // The channel's spectrum, or entry 0 when the channel has none; null when neither exists.
    const double* GetSpectrum(int channel) const;
    // The length of GetSpectrum(channel) (0 when there is none). A division needs the spectrum
    // to have the length of the data it divides.
    int GetSpectrumLength(int channel) const;
    // The microphone-switching correction sqrt((F E) / (D G)) of N points (complex column).
    bool DeconvolveWithCorrection(mlib::M<double>& result, int length, int position, int channel);
    void Release();

    CString name;

private:
    std::array<std::vector<double>, kChannels> entries_;
};

// The correction response of a 0-based channel at a rate (position 0), or of a microphone
// position file (position > 0, channel number as in the name; rate unused), in count values: a
// shorter file repeats its last sample. False after the open message (or silently for an empty
// name).
bool ReadSystemCorrectionResponse(double* out, int count, int rate, int channel, int position);
// The microphone position correction file; "" after a message when it cannot be read.
CString GetMicPositionCorrectionFileName(int channel, int position);
// 1000 leading zeros, the first length - 1000 samples, resampled by 1/factor (filter length 10).
bool ResampleWithPrePad(std::vector<double>& data, int factor);
// Multiplies a half-complex spectrum by exp(+j w samples): the signal moves earlier by samples
// (circularly; fractions allowed).
void AdvanceHalfComplex(std::vector<double>& spectrum, double samples);

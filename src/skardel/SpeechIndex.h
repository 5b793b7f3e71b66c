#pragma once
// The speech transmission index of the library, from the impulse response alone: the
// modulation transfer function of each octave band from 125 Hz to 8 kHz is read from the
// spectrum of the band's energy envelope, turned into an apparent signal-to-noise ratio
// limited to +-15 dB, averaged over the modulation frequencies and weighted over the bands.
// No background noise, masking or speech level enters.
#include <vector>

#include "mlib/M.h"

namespace skardel {

class SpeechIndex {
public:
    // FC: the centre frequencies of the analysed bands, ascending; length: the length of the
    // impulse response; fs: the sampling rate. The index is computed only when FC reaches
    // down to 125 Hz and up to 8 kHz.
    SpeechIndex(const mlib::M<double>& FC, long length, double fs);

    bool active() const { return active_; }
    // Whether band (1-based, into FC) is one of the seven index bands.
    bool usesBand(int band) const;
    // Fills the band's row of the modulation transfer function from its energy envelope e
    // (the squared band-filtered response from the start sample to the truncation sample).
    void addBand(int band, const mlib::M<double>& e);
    // The same row without storing it (1 x 14; empty for a band outside the index), so that
    // bands may be computed on several threads and stored by one.
    mlib::M<double> bandRow(int band, const mlib::M<double>& e) const;
    // The same from len samples at e, read where they lie.
    mlib::M<double> bandRow(int band, const double* e, long len) const;
    // Stores a row made by bandRow (an empty one changes nothing).
    void setRow(int band, const mlib::M<double>& row);
    // The index: NaN when a band's row was never filled.
    double index() const;
    // 7 x 14: bands 125 Hz .. 8 kHz by modulation frequencies 0.63 .. 12.5 Hz.
    const mlib::M<double>& mtf() const { return mtf_; }
    long fftLength() const { return nfft_; }

private:
    bool active_ = false;
    int firstBand_ = 0, lastBand_ = -1;   // 1-based band range of the index bands in FC
    long nfft_ = 0;
    mlib::M<double> f_;                   // bin frequencies 0, DFM, ... up to 12.5 Hz + DFM
    std::vector<int> fmin_;               // per modulation frequency, the last bin at or below it
    mlib::M<double> mtf_;
};

// The last index of a rising vector whose element is at most c (a bisection); 1 when c lies
// below the first element, the last index when c is at or above the last one.
mlib::M<double> risefind(const mlib::M<double>& dec, const mlib::M<double>& c);

}  // namespace skardel

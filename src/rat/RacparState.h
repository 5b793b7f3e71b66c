#pragma once
// What the stages of the room-acoustic parameter computation hand each other: the options and
// limits fixed by the set-up, the windows of the response that the band loop filters, and the
// per-band results that the loop fills and the result stages turn into the table.
//
// The response itself is not held here: the stages read the caller's matrix where it lies.
// Windows are sample ranges into it (1-based, inclusive); the DC offset that the set-up finds
// is subtracted as the samples are filtered.
#include <memory>
#include <vector>

#include "mlib/M.h"
#include "rat/EnvelopeMagnitudes.h"

struct RacparState {
    // ---- options (set-up) ----
    double fs = 0;
    double miketype = 0;
    double bandwidth = 0, deccomp = 0, noisemargin = 0;
    double first = 0, last = 0;   // 1-based
    double settingsset = 0, calibflag = 0, mtfrflag = 0;
    bool lateraltype = false, binauraltype = false, broadband = false, rtthird = false;

    // Parameter selection (1 x 25, 0/1) as the set-up leaves it.
    mlib::M<double> settings;
    // Print attributes of the parameter columns (2 x 25: decimals, range).
    mlib::M<double> par_extra;

    // Groups of parameter columns.
    struct Groups {
        mlib::M<double> decaysettings, energysettings, strengthsettings, lateralsettings,
            lateralesettings, iaccsettings, iaccasettings, iaccesettings, iacclsettings, stagesettings,
            stisettings, rastisettings, ndecaysettings, niaccsettings;
    } sgrps;
    // Which groups are computed.
    struct Flags {
        bool decays = false, energies = false, strength = false, lateral = false, laterale = false,
             iacc = false, stage = false, sti = false, rasti = false;
    } sflags;
    // Time limits in samples.
    struct Limits {
        long etmi = 0, etmi2 = 0, etsi = 0, ltlgi = 0, stlfi = 0, etlfi = 0, etiacci = 0, ltiacci = 0,
             dtsti = 0, etsti = 0, ltsti = 0;
    } tlims;
    mlib::M<double> rtlimits;   // 2 x 3 levels of the three decay fits

    // ---- the response ----
    long ir_length = 0;   // samples used (after the cut at `last`)
    double fsunit = 0, temp = 20, C = 343.4, DCcomp = 0, srdist = 0;

    // ---- band filters ----
    mlib::M<double> b, a, FC;   // FC a row
    int nr_of_bands = 0;
    long zeropi = 0;
    std::vector<int> channel_index;   // 1, or 1 and 2

    // ---- windows ----
    long bir_length = 0;          // third-octave time-reversed length
    double strengthReference = 0;   // 0 none, 1 windowed direct sound, 2 given levels
    bool dirwindowing = false;
    std::vector<double> rdir;     // windowed, distance-scaled direct sound (without its padding)
    mlib::M<double> Gref;         // reference levels given per band
    bool earlymforlateral = false;
    double first2 = mlib::NaN;
    long Niacctau = 0;

    // ---- speech grids ----
    mlib::M<double> fcSTIi, FMin, dFMs, fcRASTIi, FMR2in, dFMr;
    long N_fft = 0;
    double DFM = 0;
    bool mtfnoisecorrflag = false;
    mlib::M<double> mtfoptions;   // the caller's speech options, for the speech stage
    std::unique_ptr<EnvelopeMagnitudes> spectrum;

    // ---- per-band results (1 x nr_of_bands of NaN unless said) ----
    mlib::M<double> init;
    mlib::M<double> rest, restt, Etot, snr, DR;   // snr and DR: one or two rows
    double limitmax = mlib::NaN, limitlmax = mlib::NaN, limit2max = mlib::NaN;
    mlib::M<double> E10, T30, corr30, Tu, corru;
    mlib::M<double> Tc, Eearlys, Eearlym, Elatem;   // Eearlym, Elatem: 2 rows
    mlib::M<double> Edir;
    mlib::M<double> Eearlylateralm, Eearlylateralcm, Elatelateralm, restl, Eearlymforlateral;
    mlib::M<double> IACCa, IACCe, IACCl, rest2;
    mlib::M<double> Edirst, Eearlyst;
    mlib::M<double> MTF, MTFR;   // 7 x 14, 1 x 5

    // ---- outputs under construction ----
    mlib::M<mlib::M<double>> pars;        // 4 x 25
    mlib::M<mlib::M<double>> basicpars;   // 4 x 4
    mlib::M<double> warnmsg;
    mlib::M<double> trace_;
};

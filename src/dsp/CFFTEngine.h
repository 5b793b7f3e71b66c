#pragma once
// The program's real-input FFT service over FFTW: forward and inverse real FFTs of any length in
// FFTW's half-complex layout, products and quotients of such spectra, and deconvolution by
// spectral division. FFTW's plans are tuned once per installation on a low-priority worker and
// kept as wisdom in a file that is read at start-up and written at exit.
//
// Half-complex layout of the spectrum of n real samples (n doubles): element 0 is the real part
// of bin 0; for k = 1 .. (n+1)/2 - 1 element k is the real part and element n - k the imaginary
// part of bin k; for even n element n/2 is the real part of bin n/2.
//
// Threads: transforms may be made by several threads at once (a run's channels, the plans made
// ahead during a run); the tuning worker and the measuring worker only plan. Every planner call
// holds mlib::fftPlannerMutex(), which the matrix runtime's own transforms hold too, and FFTW's
// planner is made thread-safe besides.
//
// A length's first transform never waits for a measured plan: it runs on the plan the wisdom
// holds for it, or on an estimated plan that is cheap to make, while a low-priority worker
// measures the length's plan and then puts it in the estimated one's place (a transform still
// running on the estimated plan keeps it until it ends). Both plans give the same numbers
// within rounding. While tuning runs, nothing is measured: the tuning's wisdom serves after it.
#include <fftw3.h>

#include <atomic>
#include <compare>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/CString.h"

class CFFTEngine {
public:
    // Plan flags as the callers give them: measure, and use (and add to) wisdom.
    enum : unsigned { kMeasure = 1, kUseWisdom = 16 };
    // Directions: -1 real to half-complex, +1 half-complex to real.
    enum : int { kForward = -1, kBackward = 1 };

    // The wisdom file ".fpla" in the program's data folder. Touches neither FFTW nor the file.
    CFFTEngine();
    // The wisdom file at the given path (tests, tools).
    explicit CFFTEngine(CString wisdomPath);
    // Saves the wisdom unless tuning runs. A running worker is stopped after the plan it is
    // making and waited for (its wisdom is then not saved); then the engine's plans are
    // destroyed and FFTW forgets its wisdom.
    virtual ~CFFTEngine();
    CFFTEngine(const CFFTEngine&) = delete;
    CFFTEngine& operator=(const CFFTEngine&) = delete;

    // Imports the wisdom file, or (file missing, unreadable or damaged) warns that the program
    // may be slow for a while and starts tuning on a low-priority worker unless tuning already
    // runs. Returns 1.
    int StartTuning();
    // Whether the tuning worker runs (program-wide).
    static bool IsTuning();
    // Plans and forgets the forward and inverse transforms of 2^first .. 2^last points in
    // measure mode, then saves the wisdom. Returns 1, or 0 when stopped by the destructor.
    int Tune();
    // The worker's body: runs Tune and clears the tuning flag. Returns 0.
    static unsigned TuningThreadProc(CFFTEngine* engine);
    // The tuned lengths (exponents of two), 10 to 21 unless changed; tests shorten them.
    void SetTuningExponents(int first, int last);

    // A plan of n points for out-of-place transforms of FFTW-aligned arrays (fftw_alloc_real).
    // While tuning runs, flags holding kUseWisdom lose it and kMeasure (the plan is estimated).
    // Release it with DestroyPlan. Null when n < 1.
    fftw_plan CreatePlan(int n, int direction, unsigned flags);
    static void DestroyPlan(fftw_plan plan);

    // Reads the wisdom file: 0 (after a message) when it cannot be opened for reading, else the
    // result of ReadWisdomFile.
    int LoadWisdom();
    // Writes the wisdom file (creating its folder). Returns 1.
    int SaveWisdom();
    const CString& GetWisdomPath() const { return wisdomPath_; }

    // input (n doubles) -> output (half-complex, unscaled). input is left unchanged unless it
    // is output. Returns 1, or 0 when n < 1 or no plan can be made.
    int RealFFTForward(const double* input, int n, double* output);
    // half-complex input -> output (n doubles), divided by n. input is used as working storage.
    int RealFFTInverse(double* output, int n, double* input);
    // Bin-by-bin complex product / quotient of half-complex spectra; out may be one of the
    // inputs. A bin whose divisor is zero gives 0.
    static void HalfComplexMultiply(const double* a, const double* b, double* out, int n);
    static void HalfComplexDivide(const double* numerator, const double* denominator, double* out, int n);
    // h = IFFT(FFT(y) / FFT(x)) / n over n doubles; x is unchanged, y then holds the quotient
    // spectrum. Returns 1, or 0 (after a message, nothing changed) when memory runs out, or 0
    // (y unchanged) when a transform cannot be planned.
    int Deconvolve(const double* x, double* y, double* h, int n);

    // Shows the wait cursor while tuning starts; the application installs it.
    static void SetWaitCursorHook(std::function<void()> hook);

    // Waits until every length transformed so far runs on its measured plan (or the engine is
    // being destroyed): tests and benchmarks that compare the two plans.
    void WaitForMeasuredPlans();

    // Seconds FFTW may spend measuring one plan.
    static constexpr double kPlannerTimeLimit = 5.0;
    // Seconds the transforms have spent making their plans since the program started (all
    // engines; the tuning worker's plans not counted): what planning costs the caller.
    static double PlanningSeconds();

private:
    struct PlanKey {
        int n;
        int direction;
        bool inPlace;
        int inAlignment;
        int outAlignment;
        auto operator<=>(const PlanKey&) const = default;
    };
    using PlanHandle = std::shared_ptr<std::remove_pointer_t<fftw_plan>>;
    struct CachedPlan {
        PlanHandle plan;
        bool measured;
    };
    // A plan fitting arrays of the given alignments; *estimated tells whether it was estimated
    // because tuning runs or the flags ask for no measuring.
    fftw_plan MakePlan(const PlanKey& key, unsigned flags, bool* estimated);
    // FFTW's plan for the key with FFTW's own flags; callerWaits counts its time as the
    // callers' planning time and lets it go before the workers' plans.
    fftw_plan PlanWithFlags(const PlanKey& key, unsigned fftwFlags, bool callerWaits);
    // The cached plan for these arrays; a new length gets the wisdom's plan or an estimated one
    // that the measuring worker replaces.
    PlanHandle PlanFor(int n, int direction, const double* in, const double* out);
    // The measuring worker's body: measures the queued lengths one by one and ends when none is
    // left, so that no thread of the engine stays behind between a program's transforms.
    void MeasureQueuedPlans();
    void DestroyCachedPlans();

    CString wisdomPath_;
    int tuneFirst_ = 10;
    int tuneLast_ = 21;
    std::thread worker_;
    std::atomic<bool> stopRequested_{false};
    std::mutex plansLock_;   // guards plans_, toMeasure_ and measuring_
    std::map<PlanKey, CachedPlan> plans_;
    std::vector<PlanKey> toMeasure_;   // the first is being measured
    std::condition_variable measuredDone_;
    // The measurer runs (detached: it ends when nothing is left to measure, and the destructor
    // waits for this to fall).
    bool measuring_ = false;
};

// Wisdom file forms: plain FFTW text, recognised by "FFTW" (any letter case) in its first 12
// bytes, or scrambled: for a text of n characters, n 16-bit little-endian words, word i being
// n + c - i + K modulo 65536 with c the character's code as a signed byte.
inline constexpr int kWisdomScrambleOffset = 0x5B;
std::string ScrambleWisdomText(const std::string& text);
std::string UnscrambleWisdomText(const std::string& bytes);

// Imports the wisdom of the file at path. True without importing when the file cannot be opened
// for reading and writing. A text without "FFTW" (any letter case) deletes the file (a message
// when that fails) and gives false.
bool ReadWisdomFile(const CString& path);
// Replaces the file at path by FFTW's wisdom in the scrambled form; silently nothing when the
// file cannot be written.
void WriteWisdomFile(const CString& path);

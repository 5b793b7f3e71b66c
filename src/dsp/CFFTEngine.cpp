#include "dsp/CFFTEngine.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "mlib/Fourier.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/PromptService.h"

namespace {

// Set while the tuning worker runs; shared by every engine, as only one worker may tune.
std::atomic<bool> g_tuning{false};

// Nanoseconds callers have spent in MakePlan.
std::atomic<long long> g_planningNanoseconds{0};

// The planner lock for transforms and plan destruction: callers that wait are counted, and the
// background planners step aside for them.
using PlannerLock = mlib::FftPlannerLock;

std::function<void()>& waitCursorHook()
{
    static std::function<void()> hook;
    return hook;
}

const char kTuningWarning[] =
    "Warning! Tavelo may operate slow for up to 30 minutes.\n\nTavelo needs to perform some "
    "calculations to optimize itself for your hardware.  These calculations will be performed "
    "while the program is running.  Until they are complete, the program may be slow for "
    "certain operations.\nThe calculations will be performed only once, and should take less "
    "than 30 minutes.";

// A wisdom text larger than this is no wisdom of ours.
constexpr long kMaxWisdomFileBytes = 64L * 1024 * 1024;

// Makes FFTW's planner thread-safe once, before the engine's first planner call.
void preparePlanner()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::lock_guard<std::recursive_mutex> guard(mlib::fftPlannerMutex());
        fftw_make_planner_thread_safe();
    });
}

bool containsNoCase(const std::string& text, size_t limit, const char* word)
{
    const std::string w(word);
    const size_t end = std::min(limit, text.size());
    if (end < w.size())
        return false;
    for (size_t i = 0; i + w.size() <= end; ++i) {
        size_t k = 0;
        while (k < w.size() &&
               std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(w[k])))
            ++k;
        if (k == w.size())
            return true;
    }
    return false;
}

// FFTW scratch arrays for planning: FFTW overwrites its arrays while it measures.
class PlanningBuffer {
public:
    explicit PlanningBuffer(size_t doubles) : p_(fftw_alloc_real(doubles)) {}
    ~PlanningBuffer() { fftw_free(p_); }
    PlanningBuffer(const PlanningBuffer&) = delete;
    PlanningBuffer& operator=(const PlanningBuffer&) = delete;
    double* get() const { return p_; }
    // The array at a byte offset, so a plan fits caller arrays of that alignment.
    double* at(int byteOffset) const { return reinterpret_cast<double*>(reinterpret_cast<char*>(p_) + byteOffset); }

private:
    double* p_;
};

void setLowestPriority()
{
    // Per-thread niceness on Linux: the worker yields to every other thread.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
}

}  // namespace

// ---- wisdom file forms ---------------------------------------------------------------------------

std::string ScrambleWisdomText(const std::string& text)
{
    const long long n = static_cast<long long>(text.size());
    std::string bytes(static_cast<size_t>(2 * n), '\0');
    for (long long i = 0; i < n; ++i) {
        const int c = static_cast<signed char>(text[static_cast<size_t>(i)]);
        const unsigned word = static_cast<unsigned>((n + c - i + kWisdomScrambleOffset) & 0xFFFF);
        bytes[static_cast<size_t>(2 * i)] = static_cast<char>(word & 0xFF);
        bytes[static_cast<size_t>(2 * i + 1)] = static_cast<char>(word >> 8);
    }
    return bytes;
}

std::string UnscrambleWisdomText(const std::string& bytes)
{
    const long long n = static_cast<long long>(bytes.size() / 2);
    std::string text(static_cast<size_t>(n), '\0');
    for (long long i = 0; i < n; ++i) {
        const int low = static_cast<unsigned char>(bytes[static_cast<size_t>(2 * i)]);
        text[static_cast<size_t>(i)] = static_cast<char>((low + i - n - kWisdomScrambleOffset) & 0xFF);
    }
    return text;
}

bool ReadWisdomFile(const CString& path)
{
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        return true;   // readable but not writable: counts as loaded, nothing imported
    std::string bytes;
    bool sane = std::fseek(f, 0, SEEK_END) == 0;
    const long size = sane ? std::ftell(f) : -1;
    sane = sane && size >= 0 && size <= kMaxWisdomFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (sane) {
        bytes.resize(static_cast<size_t>(size));
        sane = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);

    std::string text;
    if (sane) {
        // FFTW 3 writes its wisdom in lower case ("(fftw-3.3.10 fftw_wisdom"), FFTW 2 in upper
        // case: both are wisdom. A scrambled file can never show the word in its first bytes.
        const bool plain = containsNoCase(bytes, 12, "FFTW");
        text = plain ? std::move(bytes) : UnscrambleWisdomText(bytes);
    }
    if (!sane || !containsNoCase(text, text.size(), "FFTW")) {
        std::error_code ec;
        if (!std::filesystem::remove(path.str(), ec) || ec)
            AfxMessageBox(CString::Formatted("Could not delete the file %s.\nPlease do this manually for example "
                                             "from the File Explorer.",
                                             path.c_str()));
        return false;
    }
    {
        mlib::FftPlannerLock guard;
        fftw_import_wisdom_from_string(text.c_str());   // a stale text is simply not used
    }
    // The runtime's transforms are planned again, now with the wisdom.
    mlib::fftForgetPlans();
    return true;
}

void WriteWisdomFile(const CString& path)
{
    std::string text;
    {
        mlib::FftPlannerLock guard;
        char* w = fftw_export_wisdom_to_string();
        if (!w)
            return;
        text = w;
        fftw_free(w);
    }
    const std::string bytes = ScrambleWisdomText(text);
    AtomicFile file(path.str());
    if (!file.ok())
        return;
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.Commit();
}

// ---- the engine ------------------------------------------------------------------------------------

CFFTEngine::CFFTEngine() : wisdomPath_(AppFolders::dataDir() + "/.fpla") {}

CFFTEngine::CFFTEngine(CString wisdomPath) : wisdomPath_(std::move(wisdomPath)) {}

CFFTEngine::~CFFTEngine()
{
    // Read before the workers are told to stop: a stopped tuning clears the flag.
    const bool tuning = IsTuning();
    {
        // The measurer stops after the plan it is making; it touches nothing of the engine once
        // it has cleared measuring_ and let the lock go.
        std::unique_lock<std::mutex> lock(plansLock_);
        stopRequested_ = true;
        measuredDone_.notify_all();
        measuredDone_.wait(lock, [this] { return !measuring_; });
    }
    // The tuning worker stops after the plan it is making (each plan is time-limited);
    // forgetting the wisdom under it would pull the planner's state away from that plan.
    if (worker_.joinable())
        worker_.join();
    if (!tuning)
        SaveWisdom();
    DestroyCachedPlans();
    std::lock_guard<std::recursive_mutex> guard(mlib::fftPlannerMutex());
    fftw_forget_wisdom();
}

void CFFTEngine::SetWaitCursorHook(std::function<void()> hook) { waitCursorHook() = std::move(hook); }

void CFFTEngine::SetTuningExponents(int first, int last)
{
    tuneFirst_ = std::clamp(first, 1, 30);
    tuneLast_ = std::clamp(last, tuneFirst_, 30);
}

bool CFFTEngine::IsTuning() { return g_tuning.load(); }

int CFFTEngine::StartTuning()
{
    std::error_code ec;
    if (std::filesystem::exists(wisdomPath_.str(), ec) && LoadWisdom()) {
        DestroyCachedPlans();   // plan again with the imported wisdom
        return 1;
    }
    AfxMessageBox(kTuningWarning, MB_OK);
    if (waitCursorHook())
        waitCursorHook()();
    bool idle = false;
    // Claimed here rather than in the worker, so a second call can never start a second one.
    if (g_tuning.compare_exchange_strong(idle, true)) {
        if (worker_.joinable())
            worker_.join();   // an earlier run of this engine, already finished
        stopRequested_ = false;
        try {
            worker_ = std::thread([this] {
                setLowestPriority();
                TuningThreadProc(this);
            });
        } catch (const std::system_error&) {
            g_tuning = false;   // no thread: the program runs untuned
        }
    }
    return 1;
}

unsigned CFFTEngine::TuningThreadProc(CFFTEngine* engine)
{
    g_tuning = true;
    engine->Tune();
    g_tuning = false;
    return 0;
}

int CFFTEngine::Tune()
{
    preparePlanner();
    const size_t maxN = size_t{1} << tuneLast_;
    PlanningBuffer in(maxN);
    PlanningBuffer out(maxN);
    if (!in.get() || !out.get())
        return 0;
    for (int e = tuneFirst_; e <= tuneLast_; ++e) {
        const int n = 1 << e;
        for (fftw_r2r_kind kind : {FFTW_R2HC, FFTW_HC2R}) {
            while (mlib::fftPlannerWaiters() > 0 && !stopRequested_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (stopRequested_)
                return 0;
            std::lock_guard<std::recursive_mutex> guard(mlib::fftPlannerMutex());
            fftw_set_timelimit(kPlannerTimeLimit);
            fftw_plan p = fftw_plan_r2r_1d(n, in.get(), out.get(), kind, FFTW_MEASURE);
            if (p)
                fftw_destroy_plan(p);
        }
    }
    if (stopRequested_)
        return 0;
    SaveWisdom();
    return 1;
}

fftw_plan CFFTEngine::MakePlan(const PlanKey& key, unsigned flags, bool* estimated)
{
    if (key.n < 1)
        return nullptr;
    preparePlanner();
    if (IsTuning() && (flags & kUseWisdom))
        flags &= ~(kMeasure | kUseWisdom);
    *estimated = !(flags & kMeasure);
    return PlanWithFlags(key, *estimated ? FFTW_ESTIMATE : FFTW_MEASURE, true);
}

fftw_plan CFFTEngine::PlanWithFlags(const PlanKey& key, unsigned fftwFlags, bool callerWaits)
{
    // Plan on scratch arrays with the callers' alignments; odd byte offsets get a plan that
    // fits any array.
    int inOffset = key.inAlignment;
    int outOffset = key.outAlignment;
    if (inOffset % static_cast<int>(sizeof(double)) != 0 || outOffset % static_cast<int>(sizeof(double)) != 0) {
        fftwFlags |= FFTW_UNALIGNED;
        inOffset = outOffset = 0;
    }
    const size_t doubles = static_cast<size_t>(key.n) + 8;
    PlanningBuffer inBuf(doubles);
    PlanningBuffer outBuf(key.inPlace ? 0 : doubles);
    if (!inBuf.get() || (!key.inPlace && !outBuf.get()))
        return nullptr;
    double* in = inBuf.at(inOffset);
    double* out = key.inPlace ? in : outBuf.at(outOffset);
    const fftw_r2r_kind kind = key.direction == kForward ? FFTW_R2HC : FFTW_HC2R;

    const auto started = std::chrono::steady_clock::now();
    fftw_plan plan = nullptr;
    if (callerWaits) {
        PlannerLock guard;
        fftw_set_timelimit(kPlannerTimeLimit);
        plan = fftw_plan_r2r_1d(key.n, in, out, kind, fftwFlags);
        g_planningNanoseconds +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
    } else {
        std::lock_guard<std::recursive_mutex> guard(mlib::fftPlannerMutex());
        fftw_set_timelimit(kPlannerTimeLimit);
        plan = fftw_plan_r2r_1d(key.n, in, out, kind, fftwFlags);
    }
    return plan;
}

double CFFTEngine::PlanningSeconds()
{
    return static_cast<double>(g_planningNanoseconds.load()) * 1e-9;
}

fftw_plan CFFTEngine::CreatePlan(int n, int direction, unsigned flags)
{
    bool estimated = false;
    return MakePlan(PlanKey{n, direction, false, 0, 0}, flags, &estimated);
}

void CFFTEngine::DestroyPlan(fftw_plan plan)
{
    if (!plan)
        return;
    PlannerLock guard;
    fftw_destroy_plan(plan);
}

CFFTEngine::PlanHandle CFFTEngine::PlanFor(int n, int direction, const double* in, const double* out)
{
    const PlanKey key{n, direction, in == out, fftw_alignment_of(const_cast<double*>(in)),
                      fftw_alignment_of(const_cast<double*>(out))};
    {
        std::lock_guard<std::mutex> g(plansLock_);
        const auto it = plans_.find(key);
        if (it != plans_.end())
            return it->second.plan;
    }
    preparePlanner();
    // Wisdom for the length (the tuned lengths, or lengths measured in earlier sessions) gives
    // the measured plan at once; while tuning runs the wisdom is left to the worker.
    fftw_plan p = IsTuning() ? nullptr : PlanWithFlags(key, FFTW_MEASURE | FFTW_WISDOM_ONLY, true);
    const bool measured = p != nullptr;
    if (!p)
        p = PlanWithFlags(key, FFTW_ESTIMATE, true);
    if (!p)
        return nullptr;
    PlanHandle made(p, &CFFTEngine::DestroyPlan);
    std::lock_guard<std::mutex> g(plansLock_);
    const auto [it, inserted] = plans_.emplace(key, CachedPlan{made, measured});
    if (inserted && !measured && !stopRequested_) {
        toMeasure_.push_back(key);
        if (!measuring_) {
            measuring_ = true;
            try {
                std::thread([this] { MeasureQueuedPlans(); }).detach();
            } catch (const std::system_error&) {
                measuring_ = false;
                toMeasure_.clear();   // no thread: the estimated plans stay
            }
        }
    }
    return it->second.plan;
}

void CFFTEngine::MeasureQueuedPlans()
{
    setLowestPriority();
    std::unique_lock<std::mutex> lock(plansLock_);
    while (!stopRequested_ && !toMeasure_.empty()) {
        const PlanKey key = toMeasure_.front();
        lock.unlock();
        // Tuning measures the common lengths into the wisdom: measure after it, and let the
        // transforms waiting for the planner go first, as the tuning does.
        while ((IsTuning() || mlib::fftPlannerWaiters() > 0) && !stopRequested_)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fftw_plan p = stopRequested_ ? nullptr : PlanWithFlags(key, FFTW_MEASURE, false);
        PlanHandle replaced;
        lock.lock();
        if (p) {
            const auto it = plans_.find(key);
            if (it != plans_.end() && !it->second.measured)
                replaced = std::exchange(it->second, CachedPlan{PlanHandle(p, &CFFTEngine::DestroyPlan), true}).plan;
            else
                plans_.insert_or_assign(key, CachedPlan{PlanHandle(p, &CFFTEngine::DestroyPlan), true});
        }
        toMeasure_.erase(toMeasure_.begin());
        // The estimated plan is destroyed outside the lock (a transform may still hold it).
        lock.unlock();
        replaced.reset();
        measuredDone_.notify_all();
        lock.lock();
    }
    measuring_ = false;
    measuredDone_.notify_all();
}

void CFFTEngine::WaitForMeasuredPlans()
{
    std::unique_lock<std::mutex> lock(plansLock_);
    measuredDone_.wait(lock, [this] { return stopRequested_ || toMeasure_.empty(); });
}

void CFFTEngine::DestroyCachedPlans()
{
    std::map<PlanKey, CachedPlan> dropped;
    {
        std::lock_guard<std::mutex> g(plansLock_);
        dropped.swap(plans_);
    }
    // Released outside the lock; a transform still running keeps its plan until it ends.
}

int CFFTEngine::LoadWisdom()
{
    std::FILE* f = std::fopen(wisdomPath_.c_str(), "rb");
    if (!f) {
        AfxMessageBox("Could not open file for increasing FFT speed\nPlease report this error.");
        return 0;
    }
    std::fclose(f);
    return ReadWisdomFile(wisdomPath_) ? 1 : 0;
}

int CFFTEngine::SaveWisdom()
{
    const std::filesystem::path folder = std::filesystem::path(wisdomPath_.str()).parent_path();
    if (!folder.empty())
        AppFolders::ensureDir(folder.string());
    WriteWisdomFile(wisdomPath_);
    return 1;
}

int CFFTEngine::RealFFTForward(const double* input, int n, double* output)
{
    if (n < 1)
        return 0;
    const PlanHandle p = PlanFor(n, kForward, input, output);
    if (!p)
        return 0;
    // An out-of-place real-to-half-complex plan leaves its input as it was.
    fftw_execute_r2r(p.get(), const_cast<double*>(input), output);
    return 1;
}

int CFFTEngine::RealFFTInverse(double* output, int n, double* input)
{
    if (n < 1)
        return 0;
    const PlanHandle p = PlanFor(n, kBackward, input, output);
    if (!p)
        return 0;
    fftw_execute_r2r(p.get(), input, output);
    const double dn = n;
    for (int k = 0; k < n; ++k)
        output[k] /= dn;
    return 1;
}

void CFFTEngine::HalfComplexMultiply(const double* a, const double* b, double* out, int n)
{
    if (n < 1)
        return;
    out[0] = a[0] * b[0];
    const int half = (n + 1) / 2;
    for (int k = 1; k < half; ++k) {
        const double ar = a[k], ai = a[n - k], br = b[k], bi = b[n - k];
        out[k] = ar * br - ai * bi;
        out[n - k] = ar * bi + ai * br;
    }
    if (n % 2 == 0)
        out[n / 2] = a[n / 2] * b[n / 2];
}

void CFFTEngine::HalfComplexDivide(const double* numerator, const double* denominator, double* out, int n)
{
    if (n < 1)
        return;
    // A bin without excitation carries no information: it gives 0, as bin 0 always did, so a
    // single zero cannot turn the whole response into not-a-number.
    out[0] = denominator[0] != 0.0 ? numerator[0] / denominator[0] : 0.0;
    const int half = (n + 1) / 2;
    for (int k = 1; k < half; ++k) {
        const double a = numerator[k], b = numerator[n - k];
        const double c = denominator[k], d = denominator[n - k];
        const double m = c * c + d * d;
        if (m == 0.0) {
            out[k] = 0.0;
            out[n - k] = 0.0;
        } else {
            out[k] = (a * c + b * d) / m;
            out[n - k] = (b * c - a * d) / m;
        }
    }
    if (n % 2 == 0)
        out[n / 2] = denominator[n / 2] != 0.0 ? numerator[n / 2] / denominator[n / 2] : 0.0;
}

int CFFTEngine::Deconvolve(const double* x, double* y, double* h, int n)
{
    if (n < 1)
        return 0;
    double* Y = fftw_alloc_real(static_cast<size_t>(n));
    if (!Y) {
        AfxMessageBox("Could not allocate memory for data in performing deconvolutons");
        return 0;
    }
    // x goes straight into h: the out-of-place forward transform keeps its input. Y is made
    // first, so a transform that cannot be planned leaves y alone.
    const bool done = RealFFTForward(y, n, Y) && RealFFTForward(x, n, h);
    if (done) {
        HalfComplexDivide(Y, h, y, n);  // Y / X
        RealFFTInverse(h, n, y);
    }
    fftw_free(Y);
    return done ? 1 : 0;
}

/*
 * Runs the mixer gain-step search one recorded block at a time. Reset clears the tables and
 * counters. ProcessBlock measures each block's level and, after a slider step, waits for the level
 * to settle over several blocks. It then records the settled level with the slider position and
 * steps the slider down until it reaches 0, skipping the blocks right after each step. BuildTable
 * turns the recorded levels into a strictly falling table of gains relative to step 1, and the
 * static helpers name, title and write the gain-step file.
 */
#include "engine/CGainStepSearch.h"

#include <cmath>
#include <sstream>

#include "engine/LevelsRules.h"
#include "platform/AtomicFile.h"

void CGainStepSearch::Reset()
{
    // A search starts from empty tables: the tail of an earlier, longer search must not reach
    // the new file.
    stepIndex_ = 1;
    positions_.clear();
    levels_.clear();
    reference_ = 400000.0f;
    first_ = 0.0f;
    settled_ = 0;
    skip_ = 0;
    offset_ = 0.0f;
    firstBlock_ = false;
    jump_ = false;
    diverged_ = 0;
    warned_ = false;
}

// The mean is subtracted first, so a DC offset adds nothing. sum / n is the variance, and the
// extra / n also ties the level to the block length. Example: the samples 1, -1, 1, -1 give mean
// 0, sum 4, 4 / 4 / 4 = 0.25 and a level of about -6.02 dB.
double CGainStepSearch::BlockLevel(const double* samples, int n)
{
    if (!samples || n <= 0)
        return -HUGE_VAL;
    double mean = 0.0;
    for (int i = 0; i < n; ++i)
        mean += samples[i];
    mean /= n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (samples[i] - mean) * (samples[i] - mean);
    return 10.0 * std::log10(sum / n / n);
}

// Moves the slider down one mixer step through the level rules and tells the caller to apply the
// new volume.
void CGainStepSearch::stepDown(int& P, BlockResult& r)
{
    P = levels::StepMixerPosition(P, true);
    r.volumeChanged = true;
}

CGainStepSearch::BlockResult CGainStepSearch::ProcessBlock(const double* samples, int n, int& P, int Q)
{
    BlockResult r;
    // A block without data resets the whole search and returns the default result: go on, nothing
    // changed.
    if (!samples || n <= 0) {
        Reset();
        return r;
    }
    // Counts down the blocks that are dropped after each step; they are never measured.
    if (skip_ > 0) {
        --skip_;
        return r;
    }
    float L = static_cast<float>(BlockLevel(samples, n));
    // The level jump after a restart of the other side is added to offset_. Because offset_ is
    // subtracted from every recorded level, levels before and after the jump stay comparable.
    if (jump_) {
        offset_ += L - reference_;
        reference_ = L;
        jump_ = false;
    }
    bool settle = true;   // go on to the reference update and the next step (6), else to the end check (7)
    // A block no more than 0.2 dB below the reference leaves settle true, so the slider steps down
    // again at once.
    if (reference_ - L > 0.2f) {
        // The first block after a step only stores its level in first_ for the comparisons that
        // follow.
        if (firstBlock_) {
            first_ = L;
            firstBlock_ = false;
            settle = false;
        } else {
            bool diverged = false;
            // A block more than 0.05 dB away from first_ makes the next block the new comparison
            // base. Only a matching block resets the count, and a count above 10 raises the
            // warning once per search.
            if (std::fabs(first_ - L) > 0.05f) {
                diverged = true;
                ++diverged_;
                firstBlock_ = true;
                if (diverged_ > 10 && !warned_) {
                    r.warnDiverging = true;
                    warned_ = true;
                }
            } else {
                diverged_ = 0;
            }
            // The level is smoothed against first_. Example: first_ -20.00 and L -20.04 both
            // become -20.02.
            L = first_ = (L + first_) / 2.0f;
            ++settled_;
            if (settled_ < 5) {
                settle = false;
            } else {
                // O is the next step's 1-based index, so positions_[O - 2] is the last recorded
                // step.
                const size_t O = static_cast<size_t>(stepIndex_);
                if (O > 1 && P >= positions_[O - 2]) {
                    stepDown(P, r);   // the slider has not yet passed the last recorded position
                } else {
                    // Resizing to O drops any entry past this step, so no stale tail survives an
                    // overwritten step.
                    positions_.resize(O);
                    levels_.resize(O);
                    positions_[O - 1] = P;
                    levels_[O - 1] = static_cast<double>(L - offset_);
                    // A level above the step before it is overwritten by the next one.
                    if (!(O > 1 && levels_[O - 2] < levels_[O - 1]))
                        ++stepIndex_;
                }
                settled_ = 0;
                // After the settled level falls more than 10 dB below step 1 while Q is below
                // 40000, the caller restarts the other side. The next block's jump is then
                // absorbed into offset_.
                if (!levels_.empty() && levels_[0] - L > 10.0 && Q < 40000) {
                    jump_ = true;
                    r.restartOtherSide = true;
                }
                // A divergent block that completes the settling is still recorded, but it does not
                // step the slider.
                if (diverged)
                    settle = false;
            }
        }
    }
    if (settle) {
        reference_ = L;
        // While a restart is pending the slider stays where it is; the reference already holds
        // this block's level.
        if (jump_)
            return r;
        stepDown(P, r);
        // The next two blocks are skipped, and the one after them becomes the new first_.
        skip_ = 2;
        firstBlock_ = true;
    }
    r.goOn = P != 0;
    return r;
}

// Needs more than three as stepIndex_, which means at least three recorded steps. Gains at or
// below -400 dB are skipped, and so are NaN and minus infinity; any gain not strictly below the
// last kept one is skipped too. Example: levels -10, -12, -11, -15 give gains 0, -2, -5.
bool CGainStepSearch::BuildTable(std::vector<double>& positions, std::vector<double>& gains) const
{
    positions.clear();
    gains.clear();
    if (stepIndex_ <= 3)
        return false;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const double g = levels_[i] - levels_[0];
        if (!(g > -400.0))
            continue;
        if (!gains.empty() && !(g < gains.back()))
            continue;
        gains.push_back(g);
        positions.push_back(positions_[i]);
    }
    return true;
}

CString CGainStepSearch::FileName(const CString& device, const CString& line, const CString& date)
{
    // Characters that separate path parts or drives become blanks, so the text stays one file
    // name.
    std::string s = (line.IsEmpty() ? device + "_" + date : device + "_" + line + "_" + date).str();
    for (char& c : s)
        if (c == '/' || c == ':' || c == '\\')
            c = ' ';
    return CString(s);
}

CString CGainStepSearch::InputTitle(const CString& device, const CString& line, const CString& date)
{
    return "Tavelo mixer calibration for input Device: " + device + " ,Input Line: " + line + " - " + date;
}

CString CGainStepSearch::OutputTitle(const CString& device, const CString& date)
{
    return "Tavelo mixer calibration for output Device: " + device + " - " + date;
}

bool CGainStepSearch::WriteGainStepFile(const CString& path, const CString& title, const std::vector<double>& positions,
                                        const std::vector<double>& gains, CString& message)
{
    std::ostringstream os;
    os << title.str() << "\n";
    // A length mismatch only sets message. The title-only text is still written, and the return
    // value reflects the write alone.
    if (positions.size() != gains.size())
        message = "Internal error. Length of index and dB-value is not equal";
    else
        for (size_t i = 0; i < positions.size(); ++i)
            os << positions[i] << "\t" << gains[i] << "\n";
    // All text is built in memory first and then written through one AtomicFile commit.
    AtomicFile file(path.str());
    if (!file.ok())
        return false;
    file.stream() << os.str();
    return file.Commit();
}

#pragma once
// The mixer gain-step search: with a cable from the left output to the left input and a steady
// sine playing, one mixer side's slider moves down from the top in small steps, and for every
// position where the level has settled the level relative to the top is recorded. The result
// is a gain-step table (positions and gains falling from line to line) written as a gain-step
// file. The object holds the state of one search; the level calibration window drives it.
#include <vector>

#include "platform/CString.h"

class CGainStepSearch {
public:
    // What one block asks of the caller.
    struct BlockResult {
        bool goOn = true;             // false: the search has ended (P reached 0); the block is dropped
        bool volumeChanged = false;   // P moved: set the side's volume to it
        bool restartOtherSide = false;   // start the other side's automatic volume again
        bool warnDiverging = false;   // show the divergence message (once per search, after the block)
    };

    // The recording opened: a new search starts with empty tables.
    void Reset();
    // One recorded block of channel 1 (n samples). P is the side's slider position (stepped
    // down in place), Q the other side's.
    BlockResult ProcessBlock(const double* samples, int n, int& P, int Q);

    // The level of a block: 10 log10 of its variance divided once more by n.
    static double BlockLevel(const double* samples, int n);

    // The recorded steps (the next step's index is Steps() + 1).
    int Steps() const { return stepIndex_ - 1; }
    const std::vector<double>& Positions() const { return positions_; }
    const std::vector<double>& Levels() const { return levels_; }

    // The result table: gains relative to step 1 (silence at -400 dB and below left out, each
    // gain strictly below the one kept before it) and their positions. False with fewer than
    // three recorded steps.
    bool BuildTable(std::vector<double>& positions, std::vector<double>& gains) const;

    // Text of the file name (every '/', ':' and '\' a blank) and title of a search's result.
    static CString FileName(const CString& device, const CString& line, const CString& date);
    static CString InputTitle(const CString& device, const CString& line, const CString& date);
    static CString OutputTitle(const CString& device, const CString& date);
    // Writes the title line and one "position<TAB>gain" line per entry, whole or not at all.
    // Tables of different lengths write the title only, after the internal-error message (in
    // `message`). False when the file cannot be written.
    static bool WriteGainStepFile(const CString& path, const CString& title, const std::vector<double>& positions,
                                  const std::vector<double>& gains, CString& message);

private:
    void stepDown(int& P, BlockResult& r);

    int stepIndex_ = 1;                 // O
    std::vector<double> positions_;     // slider positions of steps 1..O-1
    std::vector<double> levels_;        // their levels minus the offset
    float reference_ = 400000.0f;       // R
    float first_ = 0.0f;                // F
    int settled_ = 0;                   // C
    int skip_ = 0;                      // K
    float offset_ = 0.0f;               // D
    bool firstBlock_ = false;
    bool jump_ = false;
    int diverged_ = 0;                  // V
    bool warned_ = false;
};

#pragma once
// The heavy part of the frequency curves of a measurement's channels (the frequency response's
// spectrum, quantity, smoothing and levels; the phase; the group delay), computed ahead on the worker pool before a plot window adds the
// curves one channel after another. Each channel's part holds the messages its steps gave; the
// window shows them when it adds that channel's curve, so the user sees what the one-channel path
// shows, in the same order, and every curve equals the one-channel curve bit for bit.
//
// Only curves whose steps neither change the view's settings nor touch the reference files are
// computed ahead; a channel whose steps asked a question, or threw, is left out, so the window
// computes it in its turn, where the question is asked and the error reported.
#include <memory>
#include <vector>

#include "core/CChannelRef.h"
#include "mlib/M.h"
#include "platform/PromptService.h"

class CMeasurement;
class PlotViewServices;

class FrequencyCurveBatch {
public:
    // One channel's part.
    struct Curve {
        bool ok = false;         // the steps succeeded (else they have told why in messages)
        bool levelled = false;   // the levels step ran too
        mlib::M<double> f, H;
        std::vector<MessageBoxRequest> messages;
    };

    // Computes the curves of plot type 4 (frequency response), 5 (phase) or 6 (group delay) of
    // the channels with the view's settings, when they can be computed ahead and more than one
    // thread is at hand (the window computes them itself otherwise). True when it computed them.
    // Runs on the GUI thread; the view's settings must not change until the curves are taken.
    bool Compute(const std::vector<CChannelRef>& channels, int plotType, PlotViewServices& view);
    // The channel's part for that plot type, once; null when it was not computed ahead.
    std::unique_ptr<Curve> Take(const CMeasurement* measurement, int channel, int plotType);
    // Shows the part's messages, in order, then hands over its f and H; false when its steps
    // failed.
    static bool Replay(Curve& curve, mlib::M<double>& f, mlib::M<double>& H);

    // At most this many threads, the calling one included (0: as many as the cores and memory
    // allow; 1: nothing is computed ahead). For tests and benchmarks.
    static void SetMaxThreads(int threads);

private:
    int plotType_ = -1;
    std::vector<CChannelRef> channels_;
    std::vector<std::unique_ptr<Curve>> curves_;   // one per channel, null when taken or left out
};

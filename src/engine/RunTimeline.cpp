#include "engine/RunTimeline.h"

// Keeps one steady-clock time and one set flag per Mark for the whole process. Begin clears only
// the flags, so Seconds and IsSet go by the flags, while At can return a stale time.
RunTimeline& RunTimeline::Instance()
{
    static RunTimeline timeline;
    return timeline;
}

void RunTimeline::Begin()
{
    set_.fill(false);
    Set(Mark::Start);
}

void RunTimeline::Set(Mark mark)
{
    const auto i = static_cast<size_t>(mark);
    at_[i] = Clock::now();
    set_[i] = true;
}

bool RunTimeline::IsSet(Mark mark) const
{
    return set_[static_cast<size_t>(mark)];
}

RunTimeline::Clock::time_point RunTimeline::At(Mark mark) const
{
    return at_[static_cast<size_t>(mark)];
}

double RunTimeline::Seconds(Mark from, Mark to) const
{
    if (!IsSet(from) || !IsSet(to))
        return 0.0;
    return std::chrono::duration<double>(At(to) - At(from)).count();
}

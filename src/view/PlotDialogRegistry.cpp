/*
 * Keeps one process-wide map from dialog template ids to runners. Register adds or replaces an
 * entry, or removes it when the runner is empty, and Run calls the runner it finds.
 */
#include "view/PlotDialogRegistry.h"

#include <map>

namespace {
std::map<int, PlotDialogRegistry::Runner>& runners()
{
    // This is a function-local static, so the table exists before any registration made during
    // static initialisation uses it.
    static std::map<int, PlotDialogRegistry::Runner> table;
    return table;
}
}  // namespace

void PlotDialogRegistry::Register(int templateId, Runner runner)
{
    if (runner)
        runners()[templateId] = std::move(runner);
    else
        runners().erase(templateId);
}

bool PlotDialogRegistry::Has(int templateId) { return runners().count(templateId) != 0; }

int PlotDialogRegistry::Run(CTaveloView& view, int templateId, int instance)
{
    const auto it = runners().find(templateId);
    // Returns -1 when no runner is registered for this id.
    if (it == runners().end())
        return -1;
    // A copy: the runner may register again while its dialog is open.
    const Runner runner = it->second;
    return runner(view, instance);
}

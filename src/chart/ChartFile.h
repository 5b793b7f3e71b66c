#pragma once
// Chart files: the first line "TaveloChart 1", then one "[key]\tvalue" line per property of the
// model (numbers in the C locale, doubles exact) and, with data, every point. Unknown keys are
// skipped so older programs read newer files of the same version; a higher version is refused.
// A file that cannot be read whole changes nothing.
#include <string>

#include "platform/CString.h"

class ChartModel;

class ChartFile {
public:
    static constexpr int kVersion = 1;

    static std::string Write(const ChartModel& model, bool withData);
    // False (model untouched) for a bad version, a broken line, a count that does not match.
    static bool Read(ChartModel& model, const std::string& text);

    // Whole files through a temporary that replaces the target only when complete.
    static bool Save(const ChartModel& model, const std::string& nativePath, bool withData);
    static bool Load(ChartModel& model, const std::string& nativePath);
};

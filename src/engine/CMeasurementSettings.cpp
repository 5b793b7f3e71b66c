#include "engine/CMeasurementSettings.h"

CMeasurementSettings& CMeasurementSettings::Current()
{
    static CMeasurementSettings settings;
    return settings;
}

double CMeasurementSettings::GetOutputLevel(int type) const
{
    if (type < 0 || type >= static_cast<int>(outputLevel.size()))
        return 0.0;
    return outputLevel[static_cast<size_t>(type)];
}

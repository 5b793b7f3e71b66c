#include "engine/CMeasurementEngine.h"

CMeasurementEngine& CMeasurementEngine::Instance()
{
    static CMeasurementEngine engine;
    return engine;
}

int CMeasurementEngine::FullScale(int bits)
{
    if (bits < 1)
        return 0;
    if (bits >= 32)
        return 2147483647;
    return static_cast<int>((1LL << (bits - 1)) - 1);
}

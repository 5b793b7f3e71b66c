/*
 * Keeps the one program-wide run record and converts sample widths to full scale and to 16-bit
 * units.
 */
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
    // For 16 bits this gives 2^15 - 1 = 32767.
    return static_cast<int>((1LL << (bits - 1)) - 1);
}

double CMeasurementEngine::UnitsPer16BitUnit(int bits)
{
    return bits == 24 ? 256.0 : bits == 32 ? 65536.0 : 1.0;
}

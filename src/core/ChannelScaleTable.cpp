/*
 * Holds the factors in one function-local static table, created on first use with every entry 1,
 * which Get, Set, Reset and Data all share. Get and Set ignore channels outside 0..kSize-1.
 */
#include "core/ChannelScaleTable.h"

namespace {

struct Table {
    double f[ChannelScaleTable::kSize];
    Table()
    {
        for (double& v : f)
            v = 1.0;
    }
};

Table& table()
{
    static Table t;
    return t;
}

}  // namespace

double ChannelScaleTable::Get(int channel)
{
    return channel >= 0 && channel < kSize ? table().f[channel] : 1.0;
}

void ChannelScaleTable::Set(int channel, double factor)
{
    if (channel >= 0 && channel < kSize)
        table().f[channel] = factor;
}

void ChannelScaleTable::Reset()
{
    for (double& v : table().f)
        v = 1.0;
}

double* ChannelScaleTable::Data()
{
    return table().f;
}

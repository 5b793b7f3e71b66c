// Parameter calculation limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"
#include "rat/parlimits.h"

using namespace mlib;

namespace {

// Thirteen limits: elements 1 and 2 are the upper and lower level of the user decay fit in dB, the
// rest are times in ms.
const std::vector<double> kDefault = {-5, -25, 50, 80, 50, 80, 5, 80, 80, 80, 10, 20, 100};
// Two rows of decay ranges, [0 -5 -5; -10 -Inf -25]; column 3 is the user fit, replaced from
// limits 1 and 2.
const M<double> kRT = BR(0, -5, -5, semi, -10, -Inf, -25);

// A flags record with only the lateral-fraction and stage flags set, the two that gate the
// window-order checks.
mainjit_type flagsWith(double laterale, double stage)
{
    mainjit_type f("sflags");
    f.laterale = laterale;
    f.stage = stage;
    return f;
}

struct Limits {
    M<double> rt, err;
    mainjit_type tlims;
    // fsunit is samples per millisecond: at 48, 50 ms gives 2400 samples, 80 ms gives 3840 and 5
    // ms gives 240. An err(1) of -1 means the limits were accepted.
    Limits(std::vector<double> limits, double irLength, const mainjit_type& flags, double fsunit = 48)
    {
        rt = parlimits(M<double>::fromRow(limits), kRT, fsunit, irLength, flags, tlims, err);
        EXPECT_EQ(errstack::depth(), 0);
    }
};

// Replaces the 1-based element of a copy.
std::vector<double> with(std::vector<double> v, int element, double value)
{
    v[element - 1] = value;
    return v;
}

}  // namespace

TEST(parlimits, DefaultLimitsAt48kHz)
{
    const Limits l(kDefault, 96000, flagsWith(1, 1));
    EXPECT_EQ(l.err(1), -1);
    EXPECT_TRUE(isequal(l.rt, BR(0, -5, -5, semi, -10, -Inf, -25))(1));
    EXPECT_EQ(l.tlims.name(), "tlims");
    const std::vector<std::pair<const M<double>*, double>> expected = {
        {&l.tlims.etmi, 2400},    {&l.tlims.etmi2, 3840},   {&l.tlims.etsi, 2400},  {&l.tlims.ltlgi, 3840},
        {&l.tlims.stlfi, 240},    {&l.tlims.etlfi, 3840},   {&l.tlims.etiacci, 3840}, {&l.tlims.ltiacci, 3840},
        {&l.tlims.dtsti, 480},    {&l.tlims.etsti, 960},    {&l.tlims.ltsti, 4800},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ((*field)(1), value);
}

TEST(parlimits, UserDecayRange)
{
    const Limits ok(with(with(kDefault, 1, 0), 2, -20), 96000, flagsWith(1, 1));
    EXPECT_EQ(ok.err(1), -1);
    EXPECT_EQ(ok.rt(1, 3), 0);
    EXPECT_EQ(ok.rt(2, 3), -20);
    // Upper equal to lower, upper above 0 dB, and upper below lower all give error 6; rt is then
    // left as kRT and no time limits are filled.
    for (const auto& [upper, lower] : std::vector<std::pair<double, double>>{{-5, -5}, {1, -20}, {-20, -5}}) {
        const Limits bad(with(with(kDefault, 1, upper), 2, lower), 96000, flagsWith(1, 1));
        EXPECT_EQ(bad.err(1), 6) << upper << " " << lower;
        EXPECT_TRUE(isequal(bad.rt, kRT)(1));
        EXPECT_TRUE(bad.tlims.etmi.isempty());
    }
}

TEST(parlimits, TimesMustLieInsideTheResponse)
{
    // 80 ms is 3840 samples, beyond a response of 2000.
    EXPECT_EQ(Limits(kDefault, 2000, flagsWith(1, 1)).err(1), 5);
    // The lateral start may be 0 ms; any other time of 0 ms is too short.
    EXPECT_EQ(Limits(with(kDefault, 7, 0), 96000, flagsWith(1, 1)).err(1), -1);
    for (int element = 3; element <= 13; ++element)
        if (element != 7) {
            EXPECT_EQ(Limits(with(kDefault, element, 0), 96000, flagsWith(1, 1)).err(1), 5) << element;
        }
    // A negative lateral start is rejected even though 0 is allowed.
    EXPECT_EQ(Limits(with(kDefault, 7, -1), 96000, flagsWith(1, 1)).err(1), 5);
}

TEST(parlimits, WindowsMustOpenWhenTheirGroupIsComputed)
{
    // Lateral window from 80 ms back to 5 ms: error 7 only when laterale is set. Stage window from
    // 100 ms back to 20 ms: error 8 only when stage is set.
    const std::vector<double> lateralBackwards = with(with(kDefault, 7, 80), 8, 5);
    EXPECT_EQ(Limits(lateralBackwards, 96000, flagsWith(1, 0)).err(1), 7);
    EXPECT_EQ(Limits(lateralBackwards, 96000, flagsWith(0, 1)).err(1), -1);
    const std::vector<double> stageBackwards = with(with(kDefault, 12, 100), 13, 20);
    EXPECT_EQ(Limits(stageBackwards, 96000, flagsWith(0, 1)).err(1), 8);
    EXPECT_EQ(Limits(stageBackwards, 96000, flagsWith(1, 0)).err(1), -1);
    // The lateral check reads the lateral-fraction flag only.
    mainjit_type onlyLateral("sflags");
    onlyLateral.lateral = 1;
    EXPECT_EQ(Limits(lateralBackwards, 96000, onlyLateral).err(1), -1);
}

// The weights of the add-curve dialog: what a typed text gives, since the statistics divide by
// their sum and take roots of weighted sums.
#include <gtest/gtest.h>

#include "plotsettings/CAddCurveDlg.h"

TEST(AddCurveDlg, TypedWeightsStayInTheRangeThePromptNames)
{
    struct Case {
        const char* typed;
        double current;
        double weight;
    };
    const Case cases[] = {
        {"50", 20, 50},     {"1", 20, 1},        {"100", 20, 100},   {"150", 20, 100},
        {"0", 20, 1},       {"-7", 20, 1},       {"12.5", 20, 12.5}, {" 30 ", 20, 30},
        {"heavy", 20, 20},  {"", 35, 35},        {"nan", 20, 20},    {"1e9", 20, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAddCurveDlg::WeightFromText(c.typed, c.current), c.weight) << '"' << c.typed << '"';
}

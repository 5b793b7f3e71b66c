// The vocabulary tables are compared byte for byte: channel records and combo lists rely on
// their exact texts and order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NameTables.h"

namespace {
// Copies the first n pointers of a C string table into a vector of std::string, so EXPECT_EQ
// compares the texts rather than the pointer values and prints both sides on a mismatch. Because n
// comes from the table's own count constant, a count that differs from the expected list's size
// also fails the comparison.
std::vector<std::string> table(const char* const* t, int n) { return std::vector<std::string>(t, t + n); }
}  // namespace

TEST(NameTables, ExactTexts)
{
    EXPECT_EQ(table(MeasurementModeNames, kMeasurementModeCount),
              (std::vector<std::string>{"Signal Generator Only", "Scope Mode/Data Acquisition",
                                        "Impulse/Frequency Response", "Impulse/Frequency Response Advanced"}));
    // The comparison is exact, so the runs of blanks that line up the explanations count as well.
    // The last two entries are each split over two adjacent literals that join into one string,
    // which gives seven entries in all.
    EXPECT_EQ(table(MeasTypeChoices, kMeasTypeChoiceCount),
              (std::vector<std::string>{
                  "Single sweep              (recommended, robust against time-variance and harmonic distortion)",
                  "Multiple sweeps          (robust against harmonic distortion, but NOT time-variance)",
                  "MLS                            (recommended only for speech parameter measurement)",
                  "External source           (use e.g. with music, external pink noise generator as external source)",
                  "File Loop...                   (user defined output signal)",
                  "PinkPseudoNoise        (Warning: if using external pink noise generator, select 'External source' "
                  "above)",
                  "WhitePseudoNoise      (Warning: if using external white noise generator, select 'External source' "
                  "above)",
              }));
    EXPECT_EQ(table(ExcitationShortNames, kExcitationShortNameCount),
              (std::vector<std::string>{"Sweep", "MLS", "External", "File", "Pink", "White", "Generator"}));
    EXPECT_EQ(table(MeasModeNames, kMeasModeNameCount),
              (std::vector<std::string>{"MLS", "MLS (scope)", "No excitation (scope)",
                                        "Triggered, no excitation (scope)", "Sinusoid (scope)",
                                        "Excitation from file", "Sine Sweep"}));
    // The transducer tables share QuantityNames' count and order, so the empty strings hold the
    // places of quantities with no transducer. Index 0 pairs "Loudspeaker" and "Microphone" with
    // "Pres. [Pa]", and index 4 pairs the shaker and the force transducer with "Force [N]".
    EXPECT_EQ(table(OutputTransducerNames, kQuantityCount),
              (std::vector<std::string>{"Loudspeaker", "", "", "", "Shaker, Impulse Hammer"}));
    EXPECT_EQ(table(InputTransducerNames, kQuantityCount),
              (std::vector<std::string>{"Microphone", "", "", "Accelerometer", "Force Transducer"}));
    EXPECT_EQ(table(QuantityNames, kQuantityCount),
              (std::vector<std::string>{"Pres. [Pa]", "Displ. [m]", "Vel. [m/s]", "Acc[m/s^2]", "Force [N]"}));
    EXPECT_STREQ(SinusoidName, "Sine");
    EXPECT_STREQ(VoltsUnit, "[Volts]");
}

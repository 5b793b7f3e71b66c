// The smoothing values' check: the first bad value is the one reported, the check itself shows
// nothing, and only a bad bandwidth type, when it is the one reported, is set back to octaves.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/PromptService.h"
#include "plot/SmoothingSettings.h"

TEST(SmoothingSettingsCheck, FirstBadValueIsReportedOnce)
{
    struct Row {
        std::function<void(SmoothingSettings&)> set;
        const char* message;   // null: valid
        int typeAfter;
    };
    const std::vector<Row> rows = {
        {[](SmoothingSettings&) {}, nullptr, SmoothingSettings::OCTAVE},
        {[](SmoothingSettings& s) { s.fraction = "1/0"; },
         "Smoothing Error. The Octave Fraction Bandwidth does not have a correct value.", SmoothingSettings::OCTAVE},
        {[](SmoothingSettings& s) { s.bandwidthType = 7; },
         "The type of smoothing is not valid. It is now set to octave band smoothing.", SmoothingSettings::OCTAVE},
        // The fraction is reported first, and the bad type stays as it is.
        {[](SmoothingSettings& s) {
             s.fraction = "6";
             s.bandwidthType = 7;
         },
         "Smoothing Error. The Octave Fraction Bandwidth does not have a correct value.", 7},
        {[](SmoothingSettings& s) { s.pointsPerBandwidth = "1001"; },
         "Smoothing Error. The number of points per bandwidth is not correct.", SmoothingSettings::OCTAVE},
        {[](SmoothingSettings& s) { s.startOctaveHz = "-1"; },
         "Smoothing Error. The start octave division value is invalid.", SmoothingSettings::OCTAVE},
        {[](SmoothingSettings& s) {
             s.constantHz = "0.05";
             s.bandwidthType = SmoothingSettings::CONSTANT;
         },
         "Smoothing Error. The constant bandwidth value is invalid.", SmoothingSettings::CONSTANT},
    };
    for (const Row& row : rows) {
        SmoothingSettings s;
        row.set(s);
        QueuedPrompts prompts;
        const char* problem = s.Problem();
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        EXPECT_STREQ(problem, row.message);
        EXPECT_EQ(s.Validate(), row.message == nullptr);
        if (row.message) {
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, row.message);
        } else {
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        }
        EXPECT_EQ(s.bandwidthType, row.typeAfter) << (row.message ? row.message : "valid");
    }
}

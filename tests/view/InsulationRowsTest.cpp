// The "Airborne_*" and "Imp*" lines of a post-processing setup, bound to the window's airborne and
// impact records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "view/PostProcSetupFile.h"

namespace {

// Swaps the value after "[key]\t" up to the line end and keeps a trailing '\r', so CRLF lines stay
// CRLF. For example, "[ImpVolume]\t40\r\n" with value 55 becomes "[ImpVolume]\t55\r\n". A missing
// key, or no newline after it, returns the text unchanged.
std::string replaced(std::string text, const std::string& key, const std::string& value)
{
    const std::string start = "[" + key + "]\t";
    const size_t at = text.find(start);
    const size_t end = text.find('\n', at);
    if (at == std::string::npos || end == std::string::npos)
        return text;
    return text.replace(at + start.size(), end - at - start.size() - (text[end - 1] == '\r' ? 1 : 0), value);
}

}  // namespace

TEST(InsulationRows, ReadIntoTheRecordsAndWrittenBackByteForByte)
{
    // Binary mode keeps the file's line endings, so the written text can be compared byte for
    // byte.
    std::ifstream in(std::filesystem::path(TAVELO_TEST_DATA) / "setups" / "three_plots.tvq", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const std::pair<const char*, const char*> values[] = {
        {"Airborne_Area", "8.5"},         {"Airborne_RefReverb", "0.4"},  {"Airborne_Volume", "62.5"},
        {"Airborne_InfoToFooter", "1"},   {"Airborne_ParameterType", "3"}, {"Airborne_IfSmallArea", "1"},
        {"Airborne_DefaultValue", "2.25"}, {"Airborne_BackgroundNoise", "1"}, {"Airborne_VolumeSource", "80"},
        {"Airborne_FieldMeasurement", "1"}, {"ImpVolume", "55"},            {"ImpRefReverb", "0.6"},
        {"ImpDefaultVal", "1.5"},         {"ImpParameter", "1"},           {"ImpFooter", "1"}};
    for (const auto& [key, value] : values)
        text = replaced(text, key, value);

    PlotViewSettings v;
    // The file reads into v and writes from v, so changes made to v after the read show in the
    // next write.
    PostProcSetupFile file(&v);
    std::istringstream is(text);
    ASSERT_TRUE(file.ReadFrom(is));
    const AirborneSettings& a = v.airborne;
    EXPECT_EQ(a.area, "8.5");
    EXPECT_EQ(a.refReverb, "0.4");
    EXPECT_EQ(a.volume, "62.5");
    EXPECT_EQ(a.infoToFooter, 1);
    EXPECT_EQ(a.parameterType, 3);
    EXPECT_EQ(a.ifSmallArea, 1);
    EXPECT_EQ(a.defaultValue, 2.25);
    EXPECT_EQ(a.backgroundNoise, 1);
    EXPECT_EQ(a.volumeSource, "80");
    EXPECT_EQ(a.fieldMeasurement, 1);
    const ImpactSettings& i = v.impact;
    EXPECT_EQ(i.volume, "55");
    EXPECT_EQ(i.refReverb, "0.6");
    EXPECT_EQ(i.defaultValue, 1.5);
    EXPECT_EQ(i.parameter, 1);
    EXPECT_EQ(i.footer, 1);

    std::ostringstream out;
    ASSERT_TRUE(file.WriteTo(out));
    // Writing back unchanged records must reproduce the input exactly, line endings included.
    EXPECT_EQ(out.str(), text);

    // A record changed by its dialog is what the next setup holds.
    v.airborne.area = "40";
    v.impact.parameter = 0;
    std::ostringstream again;
    ASSERT_TRUE(file.WriteTo(again));
    // Only the two edited lines may differ from the text that was read.
    EXPECT_EQ(again.str(), replaced(replaced(text, "Airborne_Area", "40"), "ImpParameter", "0"));
}

// PCX pictures as another program reads them: netpbm's pcxtoppm decodes what we encode back to
// the very pixels, across runs longer than one count byte holds, values that need a count byte
// of their own and odd widths padded to even lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/PcxEncoder.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// pcxtoppm's reading of the file: width, height and the pixels of its binary PPM.
Picture decodeWithNetpbm(const std::filesystem::path& pcx)
{
    Picture p;
    const std::string command = "pcxtoppm '" + pcx.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return p;
    std::string out;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (pclose(pipe) != 0)
        return p;
    std::istringstream in(out);
    std::string magic;
    int maxValue = 0;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255)
        return {};
    p.rgb.assign(out.begin() + in.tellg(), out.end());
    return p;
}

}  // namespace

TEST(PcxEncoder, AnotherProgramReadsBackTheSamePixels)
{
    ASSERT_EQ(std::system("command -v pcxtoppm > /dev/null"), 0) << "netpbm's pcxtoppm is needed (scripts/setup)";
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {{"odd width, long runs", 131, 4}, {"one pixel", 1, 1}, {"even width", 64, 3}};
    const auto dir = std::filesystem::path(TAVELO_TEST_SCRATCH) / "pcx";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        Picture in{c.width, c.height, {}};
        unsigned seed = 12345;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < 3; ++k) {
                    std::uint8_t v = 0;
                    switch (y % 4) {
                    case 0: v = k == 0 ? 200 : 17; break;                        // runs of 131: 63 + 63 + 5
                    case 1: v = static_cast<std::uint8_t>(x * 2 + k); break;     // every value, 0xC0 and up among them
                    case 2: v = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); break;
                    default: v = static_cast<std::uint8_t>(x < c.width / 2 ? 0xFF : 0xC0); break;
                    }
                    in.rgb.push_back(v);
                }
        const std::string bytes = PcxEncoder::Encode(c.width, c.height, in.rgb);
        ASSERT_FALSE(bytes.empty()) << c.what;
        const auto file = dir / (std::to_string(c.width) + ".pcx");
        std::ofstream(file, std::ios::binary) << bytes;
        const Picture out = decodeWithNetpbm(file);
        EXPECT_EQ(out.width, c.width) << c.what;
        EXPECT_EQ(out.height, c.height) << c.what;
        EXPECT_TRUE(out.rgb == in.rgb) << c.what;
    }
    // A long run costs two bytes per 63 pixels, not one per pixel.
    std::vector<std::uint8_t> flat(1000u * 10u * 3u, 0xEE);
    EXPECT_LT(PcxEncoder::Encode(1000, 10, flat).size(), 128u + 10u * 3u * 40u);
}

TEST(PcxEncoder, SizesNoFileCanHoldGiveNothing)
{
    EXPECT_TRUE(PcxEncoder::Encode(0, 5, {}).empty());
    EXPECT_TRUE(PcxEncoder::Encode(70000, 1, std::vector<std::uint8_t>(70000u * 3u)).empty());
    EXPECT_TRUE(PcxEncoder::Encode(2, 2, std::vector<std::uint8_t>(11)).empty());
}

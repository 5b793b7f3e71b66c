// Pictures of a chart: the raster formats at the asked size, PDF and SVG files that are what
// they claim, nothing left of a type we do not write.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "chart/ui/ChartPicture.h"
#include "chart/ui/ChartWidget.h"
#include "framework/QtTestApp.h"

namespace {

// Builds a 640 by 400 chart with a log frequency axis, axis titles, a text block and one series at
// 20·log10(f/1000) dB for frequencies 10% apart from 20 Hz to 20 kHz, so every export has real
// content.
struct Exports : ::testing::Test {
    ChartWidget chart;
    std::filesystem::path dir;
    void SetUp() override
    {
        // One folder per test: ctest runs them side by side.
        dir = std::filesystem::path(TAVELO_TEST_SCRATCH) /
              (std::string("pictures_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        chart.resize(640, 400);
        ChartModel& m = chart.Model();
        m.Axis(ChartAxis::Bottom)->logarithmic = true;
        m.Axis(ChartAxis::Bottom)->title = "Frequency [Hz]";
        m.Axis(ChartAxis::Left)->title = "Level [dB]";
        m.TextBlock(22)->lines = {"Frequency response"};
        ChartSeries& s = *m.Series(m.AddSeries(ChartSeries::Line));
        s.title = "Ch. 1";
        for (double f = 20; f <= 20000; f *= 1.1)
            s.AddXY(f, 20 * std::log10(f / 1000.0));
        chart.Rebuild();
    }
    // Gives a file path inside this test's own folder, in the CString form Save takes.
    CString Path(const char* name) const { return (dir / name).string(); }
};

TEST_F(Exports, RasterPicturesHaveTheAskedSize)
{
    // b.JPG checks that the type is found whatever the extension's case.
    for (const char* name : {"a.png", "b.JPG", "c.bmp", "d.jpeg"}) {
        CString message;
        ASSERT_TRUE(ChartPicture::Save(chart, Path(name), 1200, 700, &message)) << name << message.c_str();
        const QImage img(QString::fromUtf8(Path(name).c_str()));
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_EQ(img.width(), 1200) << name;
        EXPECT_EQ(img.height(), 700) << name;
    }
    // No temporary .part file may remain after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png.part"));
}

TEST_F(Exports, PdfAndSvgAreWhatTheyClaim)
{
    CString message;
    ASSERT_TRUE(ChartPicture::Save(chart, Path("e.pdf"), 800, 500, &message)) << message.c_str();
    QFile pdf(QString::fromUtf8(Path("e.pdf").c_str()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
    // The .emf name also yields an SVG document, as the root element check shows.
    for (const char* name : {"f.svg", "g.emf"}) {
        ASSERT_TRUE(ChartPicture::Save(chart, Path(name), 800, 500, &message)) << name;
        QFile svg(QString::fromUtf8(Path(name).c_str()));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(&svg)) << name;
        EXPECT_EQ(doc.documentElement().tagName(), "svg");
    }
}

TEST_F(Exports, PcxIsAPictureOfTheAskedSize)
{
    CString message;
    ASSERT_TRUE(ChartPicture::Save(chart, Path("h.pcx"), 333, 200, &message)) << message.c_str();
    std::ifstream in(dir / "h.pcx", std::ios::binary);
    unsigned char header[128] = {};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(header), sizeof header));
    EXPECT_EQ(header[0], 0x0A);
    EXPECT_EQ(header[65], 3) << "three colour planes";
    // Header bytes 8 to 11 hold the last column and row index, little-endian, so 333 by 200 reads
    // as 332 and 199.
    EXPECT_EQ(header[8] | header[9] << 8, 332);
    EXPECT_EQ(header[10] | header[11] << 8, 199);
    EXPECT_FALSE(std::filesystem::exists(dir / "h.pcx.part"));
}

TEST_F(Exports, UnknownTypesWriteNothing)
{
    CString message;
    EXPECT_FALSE(ChartPicture::Save(chart, Path("i.xyz"), 100, 100, &message));
    // A refused type must leave the folder empty, not even a partial file.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // A folder that does not exist: reported, nothing left behind.
    EXPECT_FALSE(ChartPicture::Save(chart, Path("no/j.png"), 100, 100, &message));
}

}  // namespace

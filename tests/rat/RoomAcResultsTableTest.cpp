// The result table as the results window shows, copies and prints it: the cells' texts, their
// colours by reliability, the speech ratings, and the exact text a copy takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mlib/Text.h"
#include "rat/RoomAcResultsTable.h"

using mlib::M;
using T = RoomAcResultsTable;

namespace {

const double NaN = std::nan("");

void setColumn(M<M<double>>& pars, int c, const char* label, M<double> values, double decimals, double limit = 0,
               M<double> extra = {})
{
    pars(1, c) = mlib::TM(label);
    pars(2, c) = std::move(values);
    pars(3, c) = M<double>::fromRow({decimals, limit});
    pars(4, c) = std::move(extra);
}

// Distance 7.154 m; bands 125, 250, 500 Hz; decay ranges 30, 40, 50 dB; T30 1 s, missing, 0.5 s
// with a 35 dB limit.
M<M<double>> threeBands()
{
    M<M<double>> pars(4, 4);
    setColumn(pars, 1, "r[m]", M<double>(7.154), 1);
    setColumn(pars, 2, "F[Hz]", M<double>::fromRow({125, 250, 500}), 0);
    setColumn(pars, 3, "edr[dB]", M<double>::fromRow({30, 40, 50}), 1);
    setColumn(pars, 4, "T30[s]", M<double>::fromRow({1, NaN, 0.5}), 2, 35);
    return pars;
}

}  // namespace

TEST(RoomAcResultsTable, CopiesTheWholeTableFromOneCellAndASelectionWithoutLabels)
{
    T t;
    t.SetResults(threeBands(), "Meas1");
    ASSERT_EQ(t.Rows(), 4);
    ASSERT_EQ(t.Cols(), 4);
    EXPECT_EQ(t.Caption(), "Meas1 (Room acoustics parameters)");

    const std::string whole =
        "Meas1\nF[Hz]\t 125\t 250\t 500\nedr[dB]\t30.0\t40.0\t50.0\nT30[s]\t1.00\t\t0.50\nr[m]\t 7.2\t\t\n";
    EXPECT_EQ(t.Text(2, 2, 2, 2, false), whole);
    EXPECT_EQ(t.Text(0, 0, 0, 0, true), whole);

    // Two rows by three columns, corners given in either order, even reaching into the labels.
    const std::string block = "30.0\t40.0\t50.0\n1.00\t\t0.50\n";
    EXPECT_EQ(t.Text(1, 1, 2, 3, false), block);
    EXPECT_EQ(t.Text(2, 3, 1, 1, false), block);
    EXPECT_EQ(t.Text(0, 0, 2, 3, false), "30.0\t40.0\t50.0\n1.00\t\t0.50\n");
    // A print of the same block keeps the name and labels.
    EXPECT_EQ(t.Text(1, 1, 2, 3, true), "Meas1\nF[Hz]\t 125\t 250\t 500\nedr[dB]\t30.0\t40.0\t50.0\nT30[s]\t1.00\t\t0.50\n");
}

TEST(RoomAcResultsTable, ColoursValuesByTheirDecayRange)
{
    T t;
    t.SetResults(threeBands(), "Meas1");
    // edr is blue; T30 at 125 Hz (decay range 30 dB below its 35 dB limit) is red, the others green.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(t.At(1, k).colour, T::kBlue) << k;
    EXPECT_EQ(t.At(2, 1).colour, T::kRed);
    EXPECT_EQ(t.At(2, 2).text, "");
    EXPECT_EQ(t.At(2, 3).colour, T::kGreen);
    EXPECT_EQ(t.At(0, 1).colour, T::kNone);
    EXPECT_EQ(t.At(3, 1).colour, T::kGreen);
    EXPECT_TRUE(t.At(2, 3).rightAligned);

    // Without a decay-range row every value is red; a broadband band reads "All"; an infinite
    // value "Inf"; a missing distance "-".
    M<M<double>> pars(4, 3);
    setColumn(pars, 1, "r[m]", M<double>(NaN), 1);
    setColumn(pars, 2, "F[Hz]", M<double>::fromRow({1000, 0}), 0);
    setColumn(pars, 3, "C[dB]", M<double>::fromRow({2.04, INFINITY}), 1);
    t.SetResults(pars, "x");
    EXPECT_EQ(t.At(0, 2).text, "All");
    EXPECT_EQ(t.At(1, 1).text, " 2.0");
    EXPECT_EQ(t.At(1, 1).colour, T::kRed);
    EXPECT_EQ(t.At(1, 2).text, "Inf");
    EXPECT_EQ(t.At(2, 1).text, "-");
}

TEST(RoomAcResultsTable, RatesSpeechIndicesInSinglePrecision)
{
    const struct {
        double sti;
        const char* word;
    } cases[] = {{0.19, "Bad"}, {0.2, "Poor"}, {0.45, "Poor"}, {0.6, "Good"}, {0.8, "Excellent"}, {0.5, "Fair"}};
    for (const auto& c : cases)
        EXPECT_STREQ(T::Rating(c.sti), c.word) << c.sti;

    // The rating stands in the two cells right of the index, the label in silver; a quality mark
    // "Q" turns the index red.
    M<M<double>> pars(4, 4);
    setColumn(pars, 1, "r[m]", M<double>(3), 1);
    setColumn(pars, 2, "F[Hz]", M<double>::fromRow({0, 125, 250, 500}), 0);
    setColumn(pars, 3, "STI", M<double>(0.62), 2, 0, mlib::TM("A"));
    setColumn(pars, 4, "STIrMal", M<double>(0.3), 2, 0, mlib::TM("Q"));
    T t;
    t.SetResults(pars, "m");
    EXPECT_EQ(t.At(1, 1).text, "0.62");
    EXPECT_EQ(t.At(1, 1).colour, T::kGreen);
    EXPECT_EQ(t.At(1, 2).text, "   Rating:");
    EXPECT_EQ(t.At(1, 2).colour, T::kSilver);
    EXPECT_EQ(t.At(1, 3).text, "Good");
    EXPECT_EQ(t.At(2, 1).colour, T::kRed);
    EXPECT_EQ(t.At(2, 3).text, "Poor");
}

TEST(RoomAcResultsTable, SpeechIndexAtTheGridsEdgeLeavesTheRatingOut)
{
    // A single band: the index fills the last column, its rating has no cells to go to.
    M<M<double>> pars(4, 3);
    setColumn(pars, 1, "r[m]", M<double>(3), 1);
    setColumn(pars, 2, "F[Hz]", M<double>(0), 0);
    setColumn(pars, 3, "RASTI", M<double>(0.7), 2, 0, mlib::TM("A"));
    T t;
    t.SetResults(pars, "m");
    ASSERT_EQ(t.Cols(), 2);
    EXPECT_EQ(t.At(1, 1).text, "0.70");
    EXPECT_EQ(t.Text(0, 0, 0, 0, false), "m\nF[Hz]\tAll\nRASTI\t0.70\nr[m]\t 3.0\n");
}

TEST(RoomAcResultsTable, SpeechReliabilityLooksAtTheSpeechBands)
{
    // Bands 62.5 Hz to 8 kHz, the decay range short at 1 kHz (band 5) only. The STI needs bands
    // 2-7 and turns red; the RASTI needs bands 4 and 6 (500 Hz and 2 kHz) and stays green.
    M<M<double>> pars(4, 5);
    setColumn(pars, 1, "r[m]", M<double>(3), 1);
    setColumn(pars, 2, "F[Hz]", M<double>::fromRow({0, 125, 250, 500, 1000, 2000, 4000, 8000}), 0);
    setColumn(pars, 3, "edr[dB]", M<double>::fromRow({50, 50, 50, 50, 20, 50, 50, 50}), 1);
    setColumn(pars, 4, "STI", M<double>(0.62), 2, 35, mlib::TM("A"));
    setColumn(pars, 5, "RASTI", M<double>(0.62), 2, 35, mlib::TM("A"));
    T t;
    t.SetResults(pars, "m");
    EXPECT_EQ(t.At(2, 1).colour, T::kRed);
    EXPECT_EQ(t.At(3, 1).colour, T::kGreen);
}

TEST(RoomAcResultsTable, ModulationTransferStandsOnRowsOfItsOwn)
{
    M<M<double>> pars(4, 4);
    setColumn(pars, 1, "r[m]", M<double>(3), 1);
    setColumn(pars, 2, "F[Hz]", M<double>::fromRow({125, 250}), 0);
    M<double> mtf(2, 2);
    mtf(1, 1) = 0.9;
    mtf(1, 2) = 0.85;
    mtf(2, 1) = 0.8;
    mtf(2, 2) = 0.75;
    setColumn(pars, 3, "MTF", mtf, 2, 0, M<double>::fromCol({0.63, 12.5}));
    setColumn(pars, 4, "T30[s]", M<double>::fromRow({1, 2}), 2);
    T t;
    t.SetResults(pars, "m");
    ASSERT_EQ(t.Rows(), 6);
    EXPECT_EQ(t.Text(0, 0, 0, 0, false),
              "m\nF[Hz]\t 125\t 250\nMTF\t\t\n0.63 Hz\t0.90\t0.85\n12.50 Hz\t0.80\t0.75\nT30[s]\t1.00\t2.00\nr[m]\t 3.0\t\n");
}

TEST(RoomAcResultsTable, PrintFontShrinksWithTheColumns)
{
    const struct {
        int first, last, points;
    } cases[] = {{1, 15, 11}, {1, 16, 11}, {1, 17, 10}, {0, 19, 10}, {1, 21, 8}, {5, 5, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(T::PrintPointSize(c.first, c.last), c.points) << c.first << ".." << c.last;
}

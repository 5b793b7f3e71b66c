// The library's parameter computation, whole tables at a time. References: a second
// implementation (tools/skardel_reference.m, tests/data/skardel/rap_*.txt) and the
// parameters of an ideal exponential decay.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SyntheticResponse.h"
#include "mlib/M.h"
#include "mlib/MatrixError.h"
#include "skardel/racpar.h"

using mlib::M;
using skardel_test::Line;
namespace fs = std::filesystem;

namespace {

struct RacparCase {
    std::vector<double> h1, h2;
    double fs;
    double option, deccomp, temp;
    M<double> rtlimits;
};

class SkardelRacpar : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(TAVELO_TEST_SCRATCH) / "racpar" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    static M<double> responses(const std::vector<double>& h1, const std::vector<double>& h2)
    {
        M<double> r(static_cast<int>(h1.size()), 2);
        std::copy(h1.begin(), h1.end(), r.re());
        std::copy(h2.begin(), h2.end(), r.re() + h1.size());
        return r;
    }

    // Runs the computation into dir_/name and returns the path.
    std::string run(const RacparCase& c, const std::string& name, const std::string& irname)
    {
        const std::string path = (dir_ / name).string();
        const M<double> status =
            skardel::racpar(responses(c.h1, c.h2), M<double>(c.fs), M<double>(c.option), M<double>(c.deccomp),
                            M<double>(c.temp), c.rtlimits, mlib::TM(irname), mlib::TM(path));
        EXPECT_EQ(status.scalar(), 0.0);
        return path;
    }

    fs::path dir_;
};

// The cases of tools/skardel_reference.m.
RacparCase exp48()
{
    const auto h = skardel_test::synthResponse(48000.0, 96000, 1000, 1.0, 1e-4, 12345);
    return {h, h, 48000.0, 1, 2, 20, M<double>::fromCol({-5.0, -25.0})};
}
RacparCase pair44()
{
    const auto h1 = skardel_test::synthResponse(44100.0, 70000, 500, 0.8, 1e-4, 777);
    auto h2 = skardel_test::synthResponse(44100.0, 70000, 500, 0.6, 1e-4, 4242);
    for (double& v : h2)
        v *= 0.5;
    return {h1, h2, 44100.0, 2, 1, 25, M<double>()};
}
RacparCase stage48()
{
    const auto h = skardel_test::synthResponse(48000.0, 120000, 2000, 1.5, 1e-4, 99);
    return {h, h, 48000.0, 5, 0, 20, M<double>()};
}
RacparCase iacc22()
{
    const auto h = skardel_test::synthResponse(22050.0, 40000, 300, 0.5, 1e-4, 2024);
    return {h, h, 22050.0, 3, 2, 20, M<double>()};
}

// Both implementations are compared at the file's two decimals, with two allowances for
// numbers that rounding alone decides:
// - the 62.5 Hz band: its filter's poles crowd at z = 1, so direct-form filtering in double
//   precision is exact to about 1e-3 and its values differ by up to a few per cent;
// - a dynamic range beyond 100 dB (truncation without tail energy leaves the level of one
//   sample at the truncation point, below the filters' rounding floor): only its size is checked.
void expectSameTable(const std::string& got, const std::string& expected)
{
    const std::vector<std::string> g = skardel_test::readLines(got), e = skardel_test::readLines(expected);
    ASSERT_FALSE(e.empty()) << expected;
    ASSERT_EQ(g.size(), e.size());
    EXPECT_EQ(g[0], e[0]);
    std::string quantity;
    for (size_t k = 1; k < e.size(); ++k) {
        const Line lg = skardel_test::splitLine(g[k]), le = skardel_test::splitLine(e[k]);
        SCOPED_TRACE("line " + std::to_string(k + 1) + ": " + e[k]);
        EXPECT_EQ(lg.label, le.label);
        if (!le.label.empty())
            quantity = le.label;
        ASSERT_EQ(lg.fields.size(), le.fields.size());
        for (size_t i = 0; i < le.fields.size(); ++i) {
            ASSERT_EQ(lg.fields[i].has_value(), le.fields[i].has_value()) << "field " << i + 1;
            if (!le.fields[i])
                continue;
            const double a = *lg.fields[i], b = *le.fields[i];
            if (quantity == "SNR(dB)" && b > 100.0)
                EXPECT_GT(a, 100.0) << "field " << i + 1;
            else if (i == 0 && quantity != "r(m)" && quantity != "STI")
                EXPECT_NEAR(a, b, 0.05 * std::abs(b) + 0.15) << "field " << i + 1;
            else
                EXPECT_NEAR(a, b, 0.0101) << "field " << i + 1;
        }
    }
}

}  // namespace

TEST_F(SkardelRacpar, TablesMatchTheReferenceImplementation)
{
    const struct {
        const char* name;
        RacparCase (*make)();
    } cases[] = {{"exp48", exp48}, {"pair44", pair44}, {"stage48", stage48}, {"iacc22", iacc22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string got = run(c.make(), std::string(c.name) + ".txt", c.name);
        expectSameTable(got, std::string(TAVELO_TEST_DATA) + "/skardel/rap_" + c.name + ".txt");
    }
}

TEST_F(SkardelRacpar, ExponentialDecayGivesItsParameters)
{
    // T = 1 s, start at sample 1001 of 48 kHz: 1000 samples at 343.4 m/s are 7.154 m.
    const auto table = skardel_test::readTable(run(exp48(), "exp.txt", "exp"));
    const skardel_test::ExponentialDecay ref{1.0};
    const Line* F = skardel_test::findLine(table, "F(Hz)");
    ASSERT_NE(F, nullptr);
    ASSERT_EQ(F->fields.size(), 9u);
    for (const char* label : {"T30(s)", "E10(s)", "Tc(ms)", "C80(dB)", "D50(%)"}) {
        const Line* l = skardel_test::findLine(table, label);
        ASSERT_NE(l, nullptr) << label;
        for (size_t band = 2; band <= 6; ++band) {   // 250 Hz .. 4 kHz
            SCOPED_TRACE(std::string(label) + " at " + std::to_string(*F->fields[band]) + " Hz");
            ASSERT_TRUE(l->fields[band].has_value());
            const double v = *l->fields[band];
            if (std::string(label) == "T30(s)")
                EXPECT_NEAR(v, 1.0, 0.05);
            else if (std::string(label) == "E10(s)")
                EXPECT_NEAR(v, 1.0, 0.1);
            else if (std::string(label) == "Tc(ms)")
                EXPECT_NEAR(v, ref.tcMs(), 5.0);
            else if (std::string(label) == "C80(dB)")
                EXPECT_NEAR(v, ref.c80(), 0.6);
            else
                EXPECT_NEAR(v, ref.d50(), 4.5);
        }
    }
    const Line* sti = skardel_test::findLine(table, "STI");
    ASSERT_NE(sti, nullptr);
    EXPECT_NEAR(*sti->fields.at(0), ref.sti(), 0.02);
    ASSERT_EQ(table.back().label, "r(m)");
    EXPECT_EQ(*table.back().fields.at(0), 7.15);
}

TEST_F(SkardelRacpar, OptionsOutsideTheListGiveTheNormalSet)
{
    // Option 6 computes what option 1 does, whatever column 2 holds; an empty outfile name is
    // not needed for that (the caller's default is tested with the export).
    RacparCase one = exp48();
    one.rtlimits = M<double>();
    RacparCase six = one;
    six.option = 6;
    six.h2 = skardel_test::lcgNoise(six.h1.size(), 3);
    const auto a = skardel_test::readLines(run(one, "one.txt", "x"));
    const auto b = skardel_test::readLines(run(six, "six.txt", "x"));
    EXPECT_EQ(a, b);
    std::vector<std::string> labels;
    for (const auto& l : skardel_test::readTable((dir_ / "one.txt").string()))
        labels.push_back(l.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"F(Hz)", "SNR(dB)", "E10(s)", "T30(s)", "Tc(ms)", "C80(dB)",
                                                "D50(%)", "G(dB)", "STI", "r(m)"}));
}

TEST_F(SkardelRacpar, UserRangeGivenTheWrongWayRoundIsEmpty)
{
    RacparCase c = exp48();
    c.rtlimits = M<double>::fromCol({-25.0, -5.0});
    const auto table = skardel_test::readTable(run(c, "tu.txt", "tu"));
    const Line* tu = skardel_test::findLine(table, "Tu(s)");
    ASSERT_NE(tu, nullptr);
    ASSERT_EQ(tu->fields.size(), 9u);
    for (const auto& f : tu->fields)
        EXPECT_FALSE(f.has_value());
    // The other decay times are unaffected.
    for (const auto& f : skardel_test::findLine(table, "T30(s)")->fields)
        EXPECT_TRUE(f.has_value());
}

TEST_F(SkardelRacpar, ResponseStartingAtItsFirstSample)
{
    // Distance 0: the direct sound is scaled by 0, so the strengths are not finite.
    RacparCase c = exp48();
    c.h1 = skardel_test::synthResponse(48000.0, 96000, 0, 1.0, 1e-4, 12345);
    c.h1[0] = 1.0;   // the first sample is the start
    c.h2 = c.h1;
    const auto table = skardel_test::readTable(run(c, "zero.txt", "zero"));
    EXPECT_EQ(*table.back().fields.at(0), 0.0);
    for (const auto& f : skardel_test::findLine(table, "G(dB)")->fields)
        EXPECT_FALSE(f.has_value());
    for (const auto& f : skardel_test::findLine(table, "T30(s)")->fields)
        EXPECT_TRUE(f.has_value());
}

TEST_F(SkardelRacpar, FailuresRaiseAndWriteNothing)
{
    // A strong first sample keeps the start at sample 1001 however short the response is cut.
    auto h = skardel_test::synthResponse(48000.0, 96000, 1000, 1.0, 1e-4, 12345);
    h[1000] = 1.0;
    struct Case {
        const char* what;
        std::vector<double> x;
        double fs;
        double option;
        const char* message;   // nullptr: any text
    } cases[] = {
        // One sample has no noise window, so no start.
        {"one sample", {1.0}, 48000.0, 1, "Could not detect start of impulse response."},
        {"NaN samples", std::vector<double>(5000, NAN), 48000.0, 1, "Could not detect start of impulse response."},
        // Ends 50 ms after the start: the 80 ms window leaves the response.
        {"shorter than the windows", std::vector<double>(h.begin(), h.begin() + 1000 + 2400), 48000.0, 1, nullptr},
        // 90 ms is enough for C80, not for the 100 ms window of the stage support.
        {"shorter than the stage window", std::vector<double>(h.begin(), h.begin() + 1000 + 4320), 48000.0, 5,
         nullptr},
        {"no octave band below fs / 2.83", std::vector<double>(h.begin(), h.begin() + 5000), 170.0, 1, nullptr},
    };
    for (const Case& c : cases) {
        const std::string path = (dir_ / "never.txt").string();
        try {
            skardel::racpar(responses(c.x, c.x), M<double>(c.fs), M<double>(c.option), M<double>(2.0),
                            M<double>(20.0), M<double>(), mlib::TM("x"), mlib::TM(path));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const mlib::MatrixError& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message) << c.what;
            }
        }
        EXPECT_FALSE(fs::exists(path)) << c.what;
    }
    // The same response long enough for the stage windows passes.
    const std::vector<double> ok(h.begin(), h.begin() + 1000 + 4801);
    EXPECT_NO_THROW(run({ok, ok, 48000.0, 5, 2, 20, M<double>()}, "ok.txt", "ok"));
}

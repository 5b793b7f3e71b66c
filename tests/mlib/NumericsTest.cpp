// besseli, sinc and rat against Octave's values (tools/mlib_linalg_refs.m) and closed forms;
// randn against an independent implementation of its definition (tools/mlib_randn_ref.py).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

using C = std::complex<double>;

// One reference point: the order nu, the argument x, and the value besseli is expected to return
// for them.
struct BesselCase {
    double nu, x, value;
};

}  // namespace

TEST(Special, BesseliMatchesReference)
{
    // At x 0 the references are exact: order 0 gives 1, the positive orders give 0, and the
    // negative non-integer orders -0.5 and -1.5 give +Inf and -Inf. Arguments 29.9 and 30.1 sit on
    // each side of 30 for every order.
    const std::vector<BesselCase> cases = {
        {0, 0, 1},
        {0, 1.0000000000000001e-05, 1.000000000025},
        {0, 0.29999999999999999, 1.0226268793515969},
        {0, 1, 1.2660658777520082},
        {0, 4.5, 17.481171855609276},
        {0, 12, 18948.925349296307},
        {0, 29.899999999999999, 708478330489.0144},
        {0, 30.100000000000001, 862432920031.77917},
        {0, 45, 2.0834140751773151e+18},
        {0, 120, 4.7545734710170909e+50},
        {0, 700, 1.5295933476718737e+302},
        {1, 0, 0},
        {1, 1.0000000000000001e-05, 5.0000000000624987e-06},
        {1, 0.29999999999999999, 0.15169384000359279},
        {1, 1, 0.56515910399248503},
        {1, 4.5, 15.389222753735924},
        {1, 12, 18141.348781638833},
        {1, 29.899999999999999, 696528308361.09265},
        {1, 30.100000000000001, 847983630191.54138},
        {1, 45, 2.0601334620815772e+18},
        {1, 120, 4.7347211273881961e+50},
        {1, 700, 1.5285003902339006e+302},
        {2.5, 0, 0},
        {2.5, 1.0000000000000001e-05, 1.6820883480254591e-14},
        {2.5, 0.29999999999999999, 0.002639014893590275},
        {2.5, 1, 0.057098909203048283},
        {2.5, 4.5, 8.1471648177959128},
        {2.5, 12, 14448.198920258039},
        {2.5, 29.899999999999999, 637055744129.33704},
        {2.5, 30.100000000000001, 776046647594.50549},
        {2.5, 45, 1.9421424505687084e+18},
        {2.5, 120, 4.6318520092018168e+50},
        {2.5, 700, 1.5227751694938985e+302},
        {7, 0, 0},
        {7, 1.0000000000000001e-05, 1.5500992063540415e-41},
        {7, 0.29999999999999999, 3.3996134547701704e-10},
        {7, 1, 1.5992182312009963e-06},
        {7, 4.5, 0.106843329129673},
        {7, 12, 2396.0356923993663},
        {7, 29.899999999999999, 309072642551.78088},
        {7, 30.100000000000001, 378330469956.7597},
        {7, 45, 1.2026528900440973e+18},
        {7, 120, 3.8734328670563352e+50},
        {7, 700, 1.476947072395407e+302},
        {-0.5, 0, Inf},
        {-0.5, 1.0000000000000001e-05, 252.31325221463163},
        {-0.5, 0.29999999999999999, 1.522777270731924},
        {-0.5, 1, 1.2312002145929686},
        {-0.5, 4.5, 16.930998466911863},
        {-0.5, 12, 18743.609411938654},
        {-0.5, 29.899999999999999, 705471511326.58899},
        {-0.5, 30.100000000000001, 858797404681.875},
        {-0.5, 45, 2.0775691824625644e+18},
        {-0.5, 120, 4.7496025729905405e+50},
        {-0.5, 700, 1.5293200350315745e+302},
        {-1.5, 0, -Inf},
        {-1.5, 1.0000000000000001e-05, -25231325.21894002},
        {-1.5, 0.29999999999999999, -4.6323200108542588},
        {-1.5, 1, -0.29352532634747958},
        {-1.5, 4.5, 13.164375976399974},
        {-1.5, 12, 17181.641959528581},
        {-1.5, 29.899999999999999, 681877146399.27832},
        {-1.5, 30.100000000000001, 830265929443.27454},
        {-1.5, 45, 2.0314009784078405e+18},
        {-1.5, 120, 4.7100225515489525e+50},
        {-1.5, 700, 1.5271352921243865e+302},
        {30, 0, 0},
        {30, 1.0000000000000001e-05, 3.5110745847402803e-192},
        {30, 0.29999999999999999, 7.2342399046774634e-58},
        {30, 1, 3.5395005881064726e-42},
        {30, 4.5, 1.6313936620709114e-22},
        {30, 12, 2.6089856962248924e-09},
        {30, 29.899999999999999, 466086.26581031352},
        {30, 30.100000000000001, 617427.99720833031},
        {30, 45, 119678765703297.11},
        {30, 120, 1.1225232139388054e+49},
        {30, 700, 8.0395148044586225e+301},
    };
    for (const BesselCase& t : cases) {
        const M<double> v = besseli(M<double>(t.nu), M<double>(t.x));
        // Every argument in this table is zero or positive, so each result must be real; negative
        // arguments are checked in a later test.
        ASSERT_TRUE(v.isreal());
        // A relative window cannot hold these cases: Inf - Inf is NaN and a zero reference gives a
        // zero-width window, so they are compared exactly.
        if (std::isinf(t.value) || t.value == 0)
            EXPECT_EQ(v.scalar(), t.value) << "nu " << t.nu << ", x " << t.x;
        else   // at order 30 the reference itself is good to about 3e-14 only
            EXPECT_NEAR(v.scalar(), t.value, (t.nu == 30 ? 4e-14 : 1e-14) * std::abs(t.value))
                << "nu " << t.nu << ", x " << t.x;
    }
}

TEST(Special, BesseliOfHalfOrdersIsElementary)
{
    // I_1/2(x) = sqrt(2 / (pi x)) sinh(x) and I_-1/2(x) = sqrt(2 / (pi x)) cosh(x), over the whole range.
    for (double x = 0.01; x < 700; x *= 1.37) {
        // Steps of 1.37 from 0.01 give 36 arguments spread evenly in log x, the last near 609. The
        // tolerance scales with the closed form, so it stays relative even where sinh and cosh
        // approach 1e264.
        const double f = std::sqrt(2 / (pi * x));
        EXPECT_NEAR(besseli(M<double>(0.5), M<double>(x)).scalar(), f * std::sinh(x), 2e-14 * f * std::sinh(x))
            << "x " << x;
        EXPECT_NEAR(besseli(M<double>(-0.5), M<double>(x)).scalar(), f * std::cosh(x), 2e-14 * f * std::cosh(x))
            << "x " << x;
    }
}

TEST(Special, BesseliOfNegativeArguments)
{
    struct Case {
        double nu, x;
        C value;
    };
    const std::vector<Case> cases = {
        {0, -2.5, {3.2898391440501231, 0}},
        {1, -2.5, {-2.5167162452886984, 0}},
        {2.5, -1, {3.4962998195159215e-18, 0.057098909203048283}},
        {-0.5, -3, {2.8398075966929333e-16, -4.6377577578614799}},
    };
    // The non-integer cases equal I_nu(|x|) times e^(i pi nu): for nu 2.5 at x -1 that is i times
    // the table's I_2.5(1) = 0.057099. The 3.5e-18 real part is cos(2.5 pi) evaluated in floating
    // point, times that value.
    for (const Case& t : cases) {
        const C v = besseli(M<double>(t.nu), M<double>(t.x)).c(1);
        // The error is measured as a complex modulus against the modulus of the reference, so the
        // tiny rounding real parts need not match digit for digit.
        EXPECT_LE(std::abs(v - t.value), 1e-14 * std::abs(t.value)) << "nu " << t.nu << ", x " << t.x;
    }
    // With an integer order the factor (-1)^2 is 1, and the result must carry no imaginary part at
    // all.
    EXPECT_TRUE(besseli(M<double>(2.0), M<double>(-3.0)).isreal());
}

TEST(Special, BesseliShapes)
{
    // Scalar order over a matrix, as the Kaiser window uses it.
    const M<double> v = besseli(M<double>(0.0), BR(0, 1, semi, 4.5, 12));
    ASSERT_EQ(v.rows(), 2);
    ASSERT_EQ(v.cols(), 2);
    // The expected value is the table's order-0 value at 4.5, so the element in row 2, column 1
    // holds argument 4.5.
    EXPECT_NEAR(v(2, 1), 17.481171855609276, 1e-14 * 17.5);
    // A row of orders against a column of arguments gives a table.
    const M<double> t = besseli(BR(0, 1), BR(1, semi, 12));
    ASSERT_EQ(t.rows(), 2);
    ASSERT_EQ(t.cols(), 2);
    EXPECT_NEAR(t(1, 2), 0.56515910399248503, 1e-15);
    EXPECT_NEAR(t(2, 1), 18948.925349296307, 1e-14 * 18948.9);
    // Element by element for equal sizes, and a scalar argument over a matrix of orders.
    const M<double> e = besseli(BR(0, 1), BR(1, 12));
    // Equal sizes pair the two lists element by element, so the second element is order 1 at x 12.
    EXPECT_NEAR(e(2), 18141.348781638833, 1e-14 * 18141.3);
    EXPECT_EQ(besseli(BR(0, 1, 7), M<double>(1.0)).numel(), 3);
    EXPECT_TRUE(std::isnan(besseli(M<double>(0.0), M<double>(NaN)).scalar()));
    EXPECT_EQ(besseli(M<double>(0.0), M<double>(Inf)).scalar(), Inf);
    // Three orders against two arguments match none of the shape rules above and must be rejected.
    EXPECT_THROW(besseli(BR(0, 1, 2), BR(1, 2)), MatrixError);
    EXPECT_THROW(besseli(M<double>(0.0), M<double>(cplx(1, 1))), MatrixError);
}

TEST(Special, Sinc)
{
    // sinc(x) is sin(pi x)/(pi x). At 0.5 that is 2/pi = 0.63662. Both 0 and 1e-10 give 1.
    const M<double> x = BR(0, 0.5, 1, -1.5, 1e-10, 2.25, -7.3);
    const std::vector<double> expected = {1, 0.63661977236758138, 3.8981718325193755e-17, -0.21220659078919379, 1,
                                          0.10003514623967844, -0.035276453068526233};
    const M<double> y = sinc(x);
    ASSERT_EQ(y.rows(), 1);
    ASSERT_EQ(y.cols(), 7);
    // At x 1 the 1e-31 floor dominates the window, so the result must be sin(pi)/pi with pi
    // rounded (3.9e-17), not exactly 0.
    for (int k = 1; k <= 7; ++k)
        EXPECT_NEAR(y(k), expected[k - 1], 1e-15 * std::abs(expected[k - 1]) + 1e-31) << "x " << x(k);
    const C z = sinc(M<double>(cplx(0.5, 0.5))).c(1);
    EXPECT_NEAR(z.real(), 0.79869631595646307, 1e-15);
    EXPECT_NEAR(z.imag(), -0.79869631595646307, 1e-15);
    // A 2-by-1 input keeps its column shape.
    EXPECT_EQ(sinc(transpose(BR(0, 0))).rows(), 2);
}

TEST(Special, RatWithDefaultTolerance)
{
    // One tolerance for the whole matrix: 1e-6 * norm(x(:), 1) over the finite elements.
    const M<double> x = BR(0.5, pi, -0.75, 0, 1.0 / 3, Inf, -Inf, 0.1, std::sqrt(2.0), -2.675);
    M<double> d;
    // The finite elements have a 1-norm of about 8.91, so the tolerance is about 8.9e-6. For pi,
    // 355/113 is off by 2.7e-7 and passes, while 333/106 is off by 8.3e-5. For sqrt(2), 577/408
    // (2.1e-6) passes and 99/70 does not. Inf and -Inf give 1/0 and -1/0, and -2.675 is exactly
    // -107/40.
    const M<double> n = rat(x, d);
    EXPECT_EQ(n.reVec(), (std::vector<double>{1, 355, -3, 0, 1, 1, -1, 1, 577, -107}));
    EXPECT_EQ(d.reVec(), (std::vector<double>{2, 113, 4, 1, 3, 0, 0, 10, 408, 40}));

    struct Case {
        double x, n, d;
    };
    // Alone in a matrix, each value has a tolerance of 1e-6 times its own size. For 1e10/3 that is
    // about 3333, so the integer 3333333333 is close enough. 123.456 is exactly 15432/125.
    for (const Case& t : std::vector<Case>{{1e-9, 1, 1000000000},
                                           {123.456, 15432, 125},
                                           {1e10 / 3, 3333333333, 1},
                                           {-0.1, -1, 10},
                                           {2.0 / 7, 2, 7}}) {
        EXPECT_EQ(rat(M<double>(t.x), d).scalar(), t.n) << t.x;
        EXPECT_EQ(d.scalar(), t.d) << t.x;
    }
    // The shape is kept; NaN gives NaN / 1.
    const M<double> m = rat(BR(0.25, semi, 0.2), d);
    EXPECT_EQ(m.rows(), 2);
    EXPECT_EQ(d.reVec(), (std::vector<double>{4, 5}));
    EXPECT_TRUE(std::isnan(rat(M<double>(NaN), d).scalar()));
    EXPECT_EQ(d.scalar(), 1);
    EXPECT_THROW(rat(M<double>(cplx(1, 1)), d), MatrixError);
}

TEST(Special, RatWithTolerance)
{
    struct Case {
        double x, tol, n, d;
    };
    // 44100/48000 reduces by 300 to 147/160. For -sqrt(2) at 1e-8, -19601/13860 is off by 1.8e-9,
    // while the previous convergent 3363/2378 is off by 6.3e-8. For 0.3333 with 1e-2, 0 misses by
    // 0.33, so 1/3 is the first to fit.
    const std::vector<Case> cases = {
        {147.0 / 160, 1e-12, 147, 160},
        {44100.0 / 48000, 1e-12, 147, 160},   // the resampling ratio of 44.1 kHz to 48 kHz
        {48000.0 / 44100, 1e-12, 160, 147},
        {pi, 1e-12, 5419351, 1725033},
        {0.3333, 1e-2, 1, 3},
        {-std::sqrt(2.0), 1e-8, -19601, 13860},
    };
    for (const Case& t : cases) {
        M<double> d;
        EXPECT_EQ(rat(M<double>(t.x), M<double>(t.tol), d).scalar(), t.n) << t.x;
        EXPECT_EQ(d.scalar(), t.d) << t.x;
    }
}

TEST(Special, RandnRepeatsAfterEveryReset)
{
    randn("state", 0);
    const M<double> first = randn(1000, 1);
    // These nine draws continue after the first 1000 and must also come back after a reset.
    const M<double> more = randn(3, 3);
    randn("state", 0);
    EXPECT_EQ(randn(1000, 1).reVec(), first.reVec());
    EXPECT_EQ(randn(3, 3).reVec(), more.reVec());
    // The option as a text matrix, and in capitals.
    randn(TM("STATE"), 0);
    EXPECT_EQ(randn(1000, 1).reVec(), first.reVec());
    // Draws continue the stream whatever the sizes asked for.
    randn(std::string("seed"), 0);
    const M<double> p1 = randn(1, 3);
    const M<double> p2 = randn(1, 4);
    const M<double> p3 = randn(1, 1);
    // 3 + 4 + 1 = 8 draws after "seed", 0 reproduce the first 8 values of the 1000 drawn after
    // "state", 0. So both option names start the same stream, and splitting the draws across calls
    // changes nothing.
    const M<double> parts = BR(p1, p2, p3);
    EXPECT_EQ(parts.reVec(), std::vector<double>(first.reVec().begin(), first.reVec().begin() + 8));
    // Another seed, another stream.
    randn("state", 1);
    EXPECT_NE(randn(1000, 1).reVec(), first.reVec());
}

TEST(Special, RandnDrawsMatchTheGeneratorDefinition)
{
    // From tools/mlib_randn_ref.py: the same numbers on every machine.
    const std::vector<double> seed0 = {0.5981026483626094,  1.4634599192204392, -0.8950525532379916,
                                       -0.18806276603887423, -2.4156066857120821, 1.1072094167289706,
                                       -0.76264065218389898, 0.30021474080463179};
    const std::vector<double> seed12345 = {0.38264563425510895, -0.58062642044073831, 0.027694542068353232,
                                           -0.24557531478482364, -0.8245283486377718, -0.49486700652007909,
                                           -0.21394329608105755, 0.77036424719930452};
    randn("state", 0);
    // Compared exactly, with no tolerance: each draw must match the reference to the last bit.
    EXPECT_EQ(randn(8, 1).reVec(), seed0);
    randn("state", 12345);
    EXPECT_EQ(randn(2, 4).reVec(), seed12345);
}

TEST(Special, RandnIsStandardNormal)
{
    randn("state", 7);
    // With n = 200000 the standard error is about 0.0022 for the mean, 0.0032 for the mean square
    // (var(x^2) = 2) and 0.001 for the share inside (-1, 1). Each window below is 3 to 5 of these.
    // The fixed seed makes the outcome repeatable.
    const M<double> x = randn(200000, 1);
    double sum = 0, sum2 = 0, inside = 0;
    for (double v : x.reVec()) {
        sum += v;
        sum2 += v * v;
        inside += std::abs(v) < 1 ? 1 : 0;
    }
    // 0.682689492 is the standard normal probability of |x| < 1.
    const double n = static_cast<double>(x.numel());
    EXPECT_NEAR(sum / n, 0, 0.01);
    EXPECT_NEAR(sum2 / n, 1, 0.01);
    EXPECT_NEAR(inside / n, 0.682689492, 0.005);
}

TEST(Special, RandnSizesAndArguments)
{
    // No size gives one value, one size n gives n-by-n, and a two-element size gives rows by
    // columns. A zero size keeps the other dimension, a negative size gives an empty result, and a
    // reset returns an empty result.
    EXPECT_EQ(randn().numel(), 1);
    EXPECT_EQ(randn(3).rows(), 3);
    EXPECT_EQ(randn(3).cols(), 3);
    const M<double> r = randn(BR(2, 5));
    EXPECT_EQ(r.rows(), 2);
    EXPECT_EQ(r.cols(), 5);
    EXPECT_EQ(randn(2, 0).rows(), 2);
    EXPECT_EQ(randn(2, 0).cols(), 0);
    EXPECT_TRUE(randn(-1).isempty());
    EXPECT_TRUE(randn("state", 3).isempty());
    // Rejected: a fractional size, a three-element size, an unknown option name, and a negative or
    // fractional seed.
    EXPECT_THROW(randn(2.5), MatrixError);
    EXPECT_THROW(randn(BR(1, 2, 3)), MatrixError);
    EXPECT_THROW(randn("twist", 0), MatrixError);
    EXPECT_THROW(randn("state", -1), MatrixError);
    EXPECT_THROW(randn("state", 0.5), MatrixError);
}

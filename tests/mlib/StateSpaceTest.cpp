// State-space conversions, checked by the transfer functions they realise (which do not depend
// on the basis of the states) against Octave's values (tools/mlib_linalg_refs.m), and the
// argument checks of the runtime.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

#include "SameSet.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

using C = std::complex<double>;

const std::vector<double> kW = {0, 0.3, 1, 2.5, 10};   // rad/s, where responses are compared

// Packs a list of complex values into an n x 1 column through the 1-based setc, so an empty list
// gives a 0 x 1 column; dropZeroImag is applied only once every entry is set.
M<double> complexCol(const std::vector<C>& v)
{
    M<double> m(static_cast<int>(v.size()), 1);
    for (size_t k = 0; k < v.size(); ++k)
        m.setc(static_cast<int>(k) + 1, v[k]);
    m.dropZeroImag();
    return m;
}

// c (sI - a)^-1 b + d from output `out` and input `in`, computed independently of the runtime.
C response(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, C s, int out = 1,
           int in = 1)
{
    const int n = a.rows();
    Eigen::MatrixXcd sa(n, n);
    Eigen::VectorXcd bb(n);
    Eigen::RowVectorXcd cc(n);
    // Builds s I - a entry by entry, shifting the 1-based indices of M to the 0-based ones of
    // Eigen, and then solves (s I - a) x = b(:, in) by LU with partial pivoting instead of forming
    // the inverse.
    for (int r = 0; r < n; ++r) {
        for (int q = 0; q < n; ++q)
            sa(r, q) = (r == q ? s : C(0)) - a(r + 1, q + 1);
        bb(r) = b(r + 1, in);
        cc(r) = c(out, r + 1);
    }
    C h = d(out, in);
    // With no states the Eigen products would be empty, so a static gain gives h = d alone. The
    // kZpk case with gain 5 and no poles takes this path and yields 5 at every w.
    if (n > 0)
        h += (cc * sa.partialPivLu().solve(bb))(0);
    return h;
}

void expectResponse(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d,
                    const std::vector<C>& expected, double tol, int out = 1)
{
    for (size_t q = 0; q < kW.size(); ++q) {
        const C h = response(a, b, c, d, C(0, kW[q]), out);
        // The bound is relative once |expected| exceeds 1 and absolute below that, so near-zero
        // values must match within tol itself. One such value is the order-5 Butterworth response
        // at 10 rad/s, about 1e-5. Only input 1 is ever used here.
        EXPECT_LE(std::abs(h - expected[q]), tol * std::max(1.0, std::abs(expected[q]))) << "at w = " << kW[q];
    }
}

void expectEqual(const M<double>& actual, const M<double>& expected)
{
    // Shapes are asserted first so that the element loop never reads outside actual; elements are
    // then compared by linear index against an absolute 1e-15.
    ASSERT_EQ(actual.rows(), expected.rows());
    ASSERT_EQ(actual.cols(), expected.cols());
    for (int k = 1; k <= expected.numel(); ++k)
        EXPECT_NEAR(actual(k), expected(k), 1e-15) << "element " << k;
}

// Coefficients are in descending powers of s, as the gain at w = 0 shows: for num {3} and den {1,
// 0.5}, H(0) = 3 / 0.5 = 6.
struct TfCase {
    std::vector<double> num, den;
    std::vector<C> h;   // H(j w) for w in kW
};

// Zeros, poles and gain. An Inf zero stands for a zero at infinity, which adds no factor: for z =
// {Inf, -4}, p = {-1, -2} and k = -3, the gain at s = 0 is -3 * 4 / (1 * 2) = -6.
struct ZpkCase {
    std::vector<C> z, p;
    double k;
    std::vector<C> h;
};

// Poles of the analog Butterworth prototype of order 5.
const std::vector<C> kButter5 = {{-0.30901699437494734, 0.95105651629515364}, {-0.30901699437494734, -0.95105651629515364},
                                 {-0.80901699437494734, 0.58778525229247325}, {-0.80901699437494734, -0.58778525229247325},
                                 {-1, 0}};

// Covers no zeros, complex pairs, an infinite zero, zeros on the imaginary axis (H(j 1) = 0 in the
// fourth case), right half plane zeros, and a pure gain with neither zeros nor poles.
const std::vector<ZpkCase> kZpk = {
    {{}, kButter5, 1,
     {{1, 0}, {0.55496275564319164, -0.83187164573856154}, {-0.50000000000000033, 0.50000000000000011},
      {0.0099272415793782449, -0.0025092789125935469}, {3.1838072974064111e-06, -9.479629269279559e-06}}},
    {{{-1, 0}, {2, 0}, {1, 2}, {1, -2}}, {{-1, 1}, {-1, -1}, {-3, 0}, {-0.5, 0}, {-2, 5}, {-2, -5}}, 2.5,
     {{-0.2873563218390805, 0}, {-0.14599808685553348, 0.2107624458213542}, {0.14999999999999999, 0.049999999999999996},
      {-0.068410085152624811, -0.00027890246499427473}, {-0.0060796576928895032, -0.028554310893339232}}},
    {{{Inf, 0}, {-4, 0}}, {{-1, 0}, {-2, 0}}, -3,
     {{-6, 0}, {-5.3228954038716045, 2.0369664206724836}, {-2.1000000000000001, 3.2999999999999998},
      {-0.070647603027754566, 1.640033641715728}, {0.026275704493526265, 0.31416603198781418}}},
    {{{0, 1}, {0, -1}}, {{-1, 2}, {-1, -2}}, 1,
     {{0.20000000000000001, 0}, {0.18260919319440416, -0.022314769025792758}, {0, 0},
      {0.24705882352941178, 0.9882352941176471}, {0.99787798408488049, 0.21007957559681695}}},
    {{{-2, 0}}, {{-1, 1}, {-1, -1}}, 4,
     {{4, 0}, {3.9919163693520621, -0.62573289089593598}, {3.2000000000000002, -2.3999999999999999},
      {0.37155297532656012, -1.9158200290275762}, {0.0015993602558976377, -0.40783686525389834}}},
    {{{3, 0}, {-3, 0}}, {{-1, 0}, {-2, 0}, {-3, 0}}, 1,
     {{-1.5, 0}, {-1.2247369955810772, 0.73416926493349166}, {0, 1}, {0.42388561816652642, 0.159798149705635},
      {0.056549885757806548, -0.084729626808834724}}},
    {{}, {}, 5, {{5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}}},
};

// Keeps the entries with a finite real part, so the reference zeros lose their Inf entries before
// they are compared with what ss2zp returns.
std::vector<C> finite(const std::vector<C>& v)
{
    std::vector<C> out;
    for (const C& z : v)
        if (std::isfinite(z.real()))
            out.push_back(z);
    return out;
}

}  // namespace

TEST(StateSpace, Tf2ssIsTheControllerCanonicalForm)
{
    // Two outputs over one denominator (the documented example of this conversion).
    M<double> b, c, d;
    // Each numerator row gives one output. The first row of a is -den(2:end) = [-0.4, -1], with a
    // shifted identity below it. The second numerator row [1 2 1] has d = 1, so its c row is [2 -
    // 1 * 0.4, 1 - 1 * 1] = [1.6, 0].
    const M<double> a = tf2ss(BR(0, 2, 3, semi, 1, 2, 1), BR(1, 0.4, 1), b, c, d);
    expectEqual(a, BR(-0.4, -1, semi, 1, 0));
    expectEqual(b, BR(1, semi, 0));
    expectEqual(c, BR(2, 3, semi, 1.6, 0));
    expectEqual(d, BR(0, semi, 1));
}

TEST(StateSpace, Tf2ssRealisesTheTransferFunction)
{
    const std::vector<TfCase> cases = {
        {{2, -1, 4}, {1, 3, 2, 5},
         {{0.8, 0}, {0.78835819858034994, -0.15892795936290496}, {0.6, -0.8}, {0.47503234152652002, -0.1852522639068564},
          {0.064558321598205112, -0.18056662768217294}}},
        // Leading zeros of the numerator and a denominator not normalised.
        {{0, 0, 1, 2}, {2, 4, 6},
         {{0.33333333333333331, 0}, {0.33982397118292718, -0.018520406429469533}, {0.375, -0.125},
          {0.084358523725834786, -0.25483304042179261}, {0.00030584157406463345, -0.051483331634213481}}},
        {{3}, {1, 0.5},
         {{6, 0}, {4.4117647058823533, -2.6470588235294117}, {1.2, -2.4}, {0.23076923076923078, -1.1538461538461537},
          {0.014962593516209478, -0.29925187032418954}}},
        {{1, 2, 3}, {4, 5, 6},
         {{0.5, 0}, {0.50829722016700141, -0.02880245217207484}, {0.48275862068965514, -0.20689655172413793},
          {0.24021266312228132, -0.10512324794586755}, {0.24863062331997768, -0.019209311761424153}}},
    };
    for (const TfCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "numerator of " << t.num.size() << ", denominator of " << t.den.size());
        M<double> b, c, d;
        const M<double> a = tf2ss(M<double>::fromRow(t.num), M<double>::fromRow(t.den), b, c, d);
        // There is one state per denominator coefficient after the first. This holds also for {2,
        // 4, 6}, whose numerator {0, 0, 1, 2} is longer only by its leading zeros.
        ASSERT_EQ(a.rows(), static_cast<int>(t.den.size()) - 1);
        expectResponse(a, b, c, d, t.h, 1e-14);
        // The same model whichever orientation the denominator has.
        M<double> b2, c2, d2;
        const M<double> a2 = tf2ss(M<double>::fromRow(t.num), M<double>::fromCol(t.den), b2, c2, d2);
        // Compared exactly, because in this form a is built from the denominator coefficients
        // alone, and orientation must not change them.
        EXPECT_EQ(a2.reVec(), a.reVec());
    }
}

TEST(StateSpace, Tf2ssEdgeCases)
{
    M<double> b, c, d;
    // A static gain: no states.
    M<double> a = tf2ss(M<double>(6.0), M<double>(2.0), b, c, d);
    EXPECT_TRUE(a.isempty());
    EXPECT_EQ(b.rows(), 0);
    EXPECT_EQ(b.cols(), 1);
    EXPECT_EQ(c.rows(), 1);
    EXPECT_EQ(c.cols(), 0);
    EXPECT_EQ(d.scalar(), 3.0);
    // Leading zeros of the denominator are dropped: 1 / (s + 2).
    a = tf2ss(M<double>(1.0), BR(0, 0, 1, 2), b, c, d);
    expectEqual(a, M<double>(-2.0));
    expectEqual(c, M<double>(1.0));
    expectEqual(d, M<double>(0.0));
    // An improper function (numerator of higher degree), an all-zero denominator and a denominator
    // that is a matrix each throw.
    EXPECT_THROW(tf2ss(BR(1, 2, 3), BR(1, 2), b, c, d), MatrixError);
    EXPECT_THROW(tf2ss(M<double>(1.0), BR(0, 0), b, c, d), MatrixError);
    EXPECT_THROW(tf2ss(M<double>(1.0), BR(1, 2, semi, 3, 4), b, c, d), MatrixError);
}

TEST(StateSpace, Zp2ssRealisesTheSystemWithRealMatrices)
{
    for (const ZpkCase& t : kZpk) {
        SCOPED_TRACE(testing::Message() << t.z.size() << " zeros, " << t.p.size() << " poles, gain " << t.k);
        M<double> b, c, d;
        const M<double> a = zp2ss(complexCol(t.z), complexCol(t.p), M<double>(t.k), b, c, d);
        // Conjugate pairs must be realised with real matrices, so each of a, b, c and d is checked
        // for having no complex part.
        for (const M<double>* m : std::initializer_list<const M<double>*>{&a, &b, &c, &d})
            EXPECT_TRUE(m->isreal());
        const int n = static_cast<int>(t.p.size());
        ASSERT_EQ(a.rows(), n);
        ASSERT_EQ(a.cols(), n);
        ASSERT_EQ(b.rows(), n);
        ASSERT_EQ(b.cols(), 1);
        ASSERT_EQ(c.rows(), 1);
        ASSERT_EQ(c.cols(), n);
        ASSERT_EQ(d.numel(), 1);
        // An empty text from abcdchk means the four sizes fit together.
        EXPECT_TRUE(abcdchk(a, b, c, d).isempty());
        expectResponse(a, b, c, d, t.h, 1e-13);
    }
}

TEST(StateSpace, Ss2zpRecoversWhatZp2ssBuilt)
{
    for (const ZpkCase& t : kZpk) {
        SCOPED_TRACE(testing::Message() << t.z.size() << " zeros, " << t.p.size() << " poles, gain " << t.k);
        M<double> b, c, d, p, k;
        // In this round trip, zeros are compared with the finite reference zeros only and poles as
        // sets. The gain must match within a bound relative to |k|.
        const M<double> a = zp2ss(complexCol(t.z), complexCol(t.p), M<double>(t.k), b, c, d);
        const M<double> z = ss2zp(a, b, c, d, p, k);
        expectSameSet(z, finite(t.z), 1e-12);
        expectSameSet(p, t.p, 1e-13);
        EXPECT_NEAR(k.scalar(), t.k, 1e-13 * std::abs(t.k));
    }
}

TEST(StateSpace, Ss2zpOfButterworthPrototypesHasNoZeros)
{
    // The whole relative degree must be recognised as zeros at infinity, at every order.
    for (int n = 1; n <= 12; ++n) {
        std::vector<C> p;
        // These are the poles of the order-n Butterworth prototype: points on the unit circle at
        // angles pi/2 + pi m / (2n) for odd m, each with its conjugate, plus -1 for odd n. For n =
        // 2 this gives -0.7071 +- 0.7071 i.
        for (int m = 1; m <= n - 1; m += 2) {
            const C v = std::exp(C(0, pi * m / (2.0 * n) + pi / 2));
            p.push_back(v);
            p.push_back(std::conj(v));
        }
        if (n % 2 == 1)
            p.push_back(-1);
        M<double> b, c, d, pp, k;
        const M<double> a = zp2ss(M<double>(), complexCol(p), M<double>(1.0), b, c, d);
        // Here the input index is passed as an explicit fifth argument, while the six-argument
        // calls elsewhere leave it out.
        const M<double> z = ss2zp(a, b, c, d, M<double>(1.0), pp, k);
        EXPECT_TRUE(z.isempty()) << "order " << n;
        EXPECT_NEAR(k.scalar(), 1.0, 1e-12) << "order " << n;
        expectSameSet(pp, p, 1e-12);
    }
}

TEST(StateSpace, Ss2zpMatchesReference)
{
    const M<double> a = BR(-1, 2, 0, semi, -3, -2, 1, semi, 0, 1, -4);
    const std::vector<C> poles = {
        {-4.2442784991971365, 0}, {-1.3778607504014313, 2.3249624162274851}, {-1.3778607504014313, -2.3249624162274851}};
    M<double> p, k;
    // With d = 0 the relative degree is 1, and the gain is the Markov parameter c b = 0 * 1 + 1 *
    // 0 + 1 * 2 = 2.
    M<double> z = ss2zp(a, BR(1, semi, 0, semi, 2), BR(0, 1, 1), M<double>(0.0), M<double>(1.0), p, k);
    expectSameSet(z, {-1.5, -1}, 1e-13);
    expectSameSet(p, poles, 1e-14);
    EXPECT_NEAR(k.scalar(), 2, 1e-14);

    // A nonzero d makes the relative degree 0: there are three zeros, one per pole, and the gain
    // equals d.
    z = ss2zp(a, BR(1, semi, 0, semi, 2), BR(0, 1, 1), M<double>(0.5), M<double>(1.0), p, k);
    expectSameSet(z,
                  {{-7.9320046809489693, 0}, {-1.5339976595255211, 1.5203611244463888},
                   {-1.5339976595255211, -1.5203611244463888}},
                  1e-13);
    EXPECT_NEAR(k.scalar(), 0.5, 1e-15);

    // Relative degree 3: no finite zeros.
    z = ss2zp(BR(0, 1, 0, semi, 0, 0, 1, semi, -6, -11, -6), BR(0, semi, 0, semi, 1), BR(1, 0, 0), M<double>(0.0),
              M<double>(1.0), p, k);
    EXPECT_TRUE(z.isempty());
    expectSameSet(p, {-3, -2, -1}, 1e-13);
    EXPECT_NEAR(k.scalar(), 1, 1e-14);

    // Two outputs from input 2: one column of zeros per output, the shorter padded with Inf.
    z = ss2zp(a, BR(1, 0, semi, 0, 1, semi, 2, 1), BR(0, 1, 1, semi, 1, 0, 0), BR(0, 0, semi, 0, 1), M<double>(2.0), p, k);
    ASSERT_EQ(z.rows(), 3);
    ASSERT_EQ(z.cols(), 2);
    expectSameSet(z(Idx::range(1, 2), 1),
                  {{-2.5000000000000009, 0.86602540378444059}, {-2.5000000000000009, -0.86602540378444059}}, 1e-13);
    EXPECT_EQ(z(3, 1), Inf);
    expectSameSet(z(c_p, 2),
                  {{-4.3377706841059949, 0}, {-1.3311146579470026, 2.7712801169398307},
                   {-1.3311146579470026, -2.7712801169398307}},
                  1e-13);
    ASSERT_EQ(k.rows(), 2);
    EXPECT_NEAR(k(1), 2, 1e-14);
    EXPECT_NEAR(k(2), 1, 1e-14);
    expectSameSet(p, poles, 1e-14);

    // Asking for input 2 of a one-column b throws, and so does a b with fewer rows than a.
    EXPECT_THROW(ss2zp(a, BR(1, semi, 0, semi, 2), BR(0, 1, 1), M<double>(0.0), M<double>(2.0), p, k), MatrixError);
    EXPECT_THROW(ss2zp(a, BR(1, semi, 0), BR(0, 1, 1), M<double>(0.0), p, k), MatrixError);
}

TEST(StateSpace, Ss2zpTakesRoundingLevelMarkovParametersForZero)
{
    // A random system whose c was made orthogonal to b and a b in floating point
    // (tools/mlib_linalg_refs.m), so c b and c a b are rounding noise: the relative degree is 3,
    // there is no finite zero, and the gain is the Markov parameter c a^2 b. (Octave's own
    // ss2zp reports two zeros near +-4.8e6 i here, made of that noise.)
    const M<double> a = M<double>::fromData(
        3, 3,
        {0.3772391676902771, 0.54752278327941895, 0.57050412893295288, 2.0752172470092773, -1.302680492401123,
         1.6503908634185791, -1.9403271675109863, 1.890729546546936, -1.3787652254104614});
    const M<double> b = BR(0.47114580869674683, semi, -0.72617882490158081, semi, -1.0078508853912354);
    const M<double> c = BR(0.012719620545377008, 0.010359270137157761, -0.0015179693038398778);
    const Eigen::Map<const Eigen::Matrix3d> ae(a.re());
    const Eigen::Map<const Eigen::Vector3d> be(b.re());
    const Eigen::Map<const Eigen::RowVector3d> ce(c.re());
    // Confirms the premise of the case before anything is tested: c a b is at rounding level.
    ASSERT_LT(std::abs(ce * ae * be), 1e-15);
    // This is the gain expected for relative degree 3.
    const double markov = ce * ae * ae * be;
    // Scaling a by a factor multiplies c a b by that factor and c a^2 b by its square. The
    // rounding noise and the true gain therefore move together at each of the three scales.
    for (double scale : {1.0, 1e-6, 1e6}) {
        M<double> p, k;
        const M<double> z = ss2zp(a * M<double>(scale), b, c, M<double>(0.0), p, k);
        EXPECT_TRUE(z.isempty()) << "scale " << scale;
        EXPECT_NEAR(k.scalar(), markov * scale * scale, 1e-12 * std::abs(markov) * scale * scale);
    }
}

TEST(StateSpace, Ss2zpDoesNotDependOnTheScaleOfBAndC)
{
    // The same system with b scaled up and c down by the same factor, and with the states
    // scaled: zeros, poles and gain are those of the unscaled system.
    const M<double> a = BR(-1, 2, 0, semi, -3, -2, 1, semi, 0, 1, -4);
    const M<double> b = BR(1, semi, 0, semi, 2);
    const M<double> c = BR(0, 1, 1);
    for (double s : {1e-8, 1e-3, 1e4, 1e9}) {
        M<double> p, k;
        // Multiplying b by s and c by 1 / s leaves c (s I - a)^-1 b unchanged. So zeros -1.5 and
        // -1 and gain 2 are expected for every s from 1e-8 to 1e9.
        const M<double> z = ss2zp(a, b * M<double>(s), c * M<double>(1 / s), M<double>(0.0), p, k);
        expectSameSet(z, {-1.5, -1}, 1e-12);
        EXPECT_NEAR(k.scalar(), 2, 2e-12) << "scale " << s;
        // Time scaling: a and b by s moves the zeros and poles by s and the gain by s.
        const M<double> zt = ss2zp(a * M<double>(s), b * M<double>(s), c, M<double>(0.0), p, k);
        expectSameSet(zt, {-1.5 * s, -1 * s}, 1e-12);
        // The expected gain is the Markov parameter c (b s) = 2 s of the time-scaled system,
        // checked with a tolerance that grows with s.
        EXPECT_NEAR(k.scalar(), 2 * s, 2e-12 * s) << "scale " << s;
    }
}

TEST(StateSpace, Zp2ssRejectsWhatHasNoRealRealisation)
{
    M<double> b, c, d;
    EXPECT_THROW(zp2ss(BR(1, 2, 3), BR(-1, -2), M<double>(1.0), b, c, d), MatrixError);   // more zeros than poles
    // A complex pole without its conjugate has no real realisation, and neither does a complex
    // pole whose partner is not its conjugate (-1 + i with -1 - 2i).
    EXPECT_THROW(zp2ss(M<double>(), complexCol({{-1, 1}, {-1, 0}}), M<double>(1.0), b, c, d), MatrixError);
    EXPECT_THROW(zp2ss(M<double>(), complexCol({{-1, 1}, {-1, -2}}), M<double>(1.0), b, c, d), MatrixError);
    // Poles given as a 2 x 2 matrix rather than a vector also throw.
    EXPECT_THROW(zp2ss(M<double>(), BR(-1, -2, semi, -3, -4), M<double>(1.0), b, c, d), MatrixError);
}

TEST(StateSpace, Zp2ssWithSeveralOutputs)
{
    // Output 1: 2 (s + 1) / ((s + 2)(s + 3)); output 2: -1 (zero at Inf dropped) / same.
    M<double> b, c, d;
    // Zeros are given one column per output and gains one entry per output. BR(-1, Inf) is a row,
    // so each of its columns holds the one zero of an output.
    const M<double> a = zp2ss(BR(-1, Inf), BR(-2, -3), BR(2, semi, -1), b, c, d);
    ASSERT_EQ(c.rows(), 2);
    for (double w : kW) {
        const C s(0, w);
        // Both outputs share a and b, so each row of c, together with its d entry, must realise
        // its own numerator.
        EXPECT_LE(std::abs(response(a, b, c, d, s, 1) - 2.0 * (s + 1.0) / ((s + 2.0) * (s + 3.0))), 1e-15);
        EXPECT_LE(std::abs(response(a, b, c, d, s, 2) - (-1.0) / ((s + 2.0) * (s + 3.0))), 1e-15);
    }
}

TEST(StateSpace, AbcdchkReportsTheFirstMisfit)
{
    // A consistent set of sizes with 2 states, 1 input and 1 output. M<double>(2, 3) for a also
    // breaks the A/C column rule, yet only the squareness message is expected, because only the
    // first misfit is reported.
    const M<double> a = M<double>(2, 2), b = M<double>(2, 1), c = M<double>(1, 2), d = M<double>(1, 1);
    struct Case {
        M<double> a, b, c, d;
        const char* text;
    };
    const std::vector<Case> cases = {
        {a, b, c, d, ""},
        {M<double>(2, 3), b, c, d, "The A matrix must be square."},
        {a, M<double>(3, 1), c, d, "The A and B matrices must have the same number of rows."},
        {a, b, M<double>(1, 3), d, "The A and C matrices must have the same number of columns."},
        {a, b, c, M<double>(2, 1), "The C and D matrices must have the same number of rows."},
        {a, b, c, M<double>(1, 2), "The B and D matrices must have the same number of columns."},
        // Empty matrices stand for zero matrices of the fitting size.
        {a, M<double>(), c, d, ""},
        {a, b, M<double>(), M<double>(), ""},
        {M<double>(), M<double>(), M<double>(), d, ""},
    };
    for (const Case& t : cases)
        EXPECT_EQ(Mstr(abcdchk(t.a, t.b, t.c, t.d)), t.text);

    M<double> ao, bo, co, dout;
    // The eight-argument form also returns the filled-in matrices: the empty b and c come back as
    // 2 x 1 and 1 x 2, sized from a and d.
    EXPECT_TRUE(abcdchk(a, M<double>(), M<double>(), d, ao, bo, co, dout).isempty());
    EXPECT_EQ(bo.rows(), 2);
    EXPECT_EQ(bo.cols(), 1);
    EXPECT_EQ(co.rows(), 1);
    EXPECT_EQ(co.cols(), 2);
    // With no states and a scalar d, b is 0 x 1, c is 1 x 0 and d is passed through, the same
    // shapes tf2ss gives for a pure gain.
    EXPECT_TRUE(abcdchk(M<double>(), M<double>(), M<double>(), M<double>(5.0), ao, bo, co, dout).isempty());
    EXPECT_EQ(bo.rows(), 0);
    EXPECT_EQ(bo.cols(), 1);
    EXPECT_EQ(co.rows(), 1);
    EXPECT_EQ(co.cols(), 0);
    EXPECT_EQ(dout.scalar(), 5.0);
}

TEST(StateSpace, NargchkTexts)
{
    // nargchk(low, high, n) returns a message when n is below low or above high, and an empty
    // matrix otherwise.
    EXPECT_EQ(Mstr(nargchk(4, 4, 3)), "Not enough input arguments.");
    EXPECT_EQ(Mstr(nargchk(4, 4, 5)), "Too many input arguments.");
    EXPECT_TRUE(nargchk(4, 4, 4).isempty());
    EXPECT_TRUE(nargchk(3, 5, 5).isempty());
    // An empty text does nothing when passed on to error.
    EXPECT_NO_THROW(error(Mstr(nargchk(3, 5, 4))));
    // A nonempty message makes error throw MatrixError.
    EXPECT_THROW(error(Mstr(nargchk(3, 5, 2))), MatrixError);
}

// Element-wise functions: values against Octave (tools/mlib_reduce_refs.m), the complex results
// of real arguments outside a real domain, remainders, and shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

using Fn = M<double> (*)(const M<double>&);

// Flattens the elements column by column. For example, [-1 4; 7 -8] comes out as -1, 7, 4, -8,
// which is the order the expected vectors below are written in.
std::vector<double> values(const M<double>& m) { return m.reVec(); }

// Looks up the function a case names. map::at throws std::out_of_range for a name missing from the
// table, so a misspelt case fails loudly instead of testing nothing.
Fn byName(const std::string& name)
{
    // A function-local static, so the table is built once, on the first call.
    static const std::map<std::string, Fn> fns = {
        {"abs", &mlib::abs},     {"angle", &mlib::angle}, {"conj", &mlib::conj},   {"sqrt", &mlib::sqrt},
        {"exp", &mlib::exp},     {"log", &mlib::log},     {"log10", &mlib::log10}, {"log2", &mlib::log2},
        {"sin", &mlib::sin},     {"cos", &mlib::cos},     {"tan", &mlib::tan},     {"atan", &mlib::atan},
        {"asin", &mlib::asin},   {"acos", &mlib::acos},   {"sinh", &mlib::sinh},   {"cosh", &mlib::cosh},
        {"tanh", &mlib::tanh},   {"round", &mlib::round}, {"fix", &mlib::fix},     {"floor", &mlib::floor},
        {"ceil", &mlib::ceil},   {"sign", &mlib::sign},
    };
    return fns.at(name);
}

// Equal within a few units in the last place; NaN matches NaN and infinities match exactly.
void expectClose(double actual, double expected, const std::string& what)
{
    // A NaN reference only requires a NaN result; the sign and payload of the NaN are not
    // compared.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    } else if (std::isinf(expected) || expected == 0.0) {
        // Infinities and zero are compared exactly: a relative tolerance would be infinite at Inf
        // and zero at 0. EXPECT_EQ treats -0 and +0 as equal, so callers check the sign of zero
        // themselves.
        EXPECT_EQ(actual, expected) << what;
    } else {
        // The tolerance scales with the reference value. For example, an expected 2.5 allows about
        // 4 × 2.2e-16 × 2.5, roughly 2.2e-15.
        EXPECT_NEAR(actual, expected, 4 * eps * std::fabs(expected)) << what;
    }
}

// One real argument and its expected real result. The 0.49999999999999994 cases are the largest
// double below 0.5: round must give 0 there, not the 1 that adding 0.5 and flooring would give.
struct RealCase {
    const char* fn;
    double x;
    double expected;
};

// Octave 7.3 values.
const RealCase kReal[] = {
    {"round", -2.5, -3}, {"round", -1.5, -2}, {"round", -0.5, -1}, {"round", 0.5, 1}, {"round", 1.5, 2},
    {"round", 2.5, 3}, {"round", -2.7000000000000002, -3}, {"round", 2.7000000000000002, 3},
    {"round", 0.49999999999999994, 0}, {"round", NaN, NaN},
    {"fix", -2.5, -2}, {"fix", -0.5, -0.0}, {"fix", 2.7000000000000002, 2}, {"fix", 0.49999999999999994, 0},
    {"floor", -2.5, -3}, {"floor", -0.5, -1}, {"floor", 2.7000000000000002, 2}, {"floor", 0.49999999999999994, 0},
    {"ceil", -2.5, -2}, {"ceil", -0.5, -0.0}, {"ceil", 2.7000000000000002, 3}, {"ceil", 0.49999999999999994, 1},
    {"sign", -2.5, -1}, {"sign", 0.49999999999999994, 1}, {"sign", 0, 0}, {"sign", NaN, NaN},
    {"abs", -2.7000000000000002, 2.7000000000000002}, {"abs", -Inf, Inf},
    {"exp", 0.29999999999999999, 1.3498588075760032}, {"exp", 2.5, 12.182493960703473},
    {"exp", 10, 22026.465794806718}, {"exp", -Inf, 0},
    {"log", 0.29999999999999999, -1.2039728043259361}, {"log", 2.5, 0.91629073187415511},
    {"log", 10, 2.3025850929940459}, {"log", 0, -Inf},
    {"log10", 0.29999999999999999, -0.52287874528033762}, {"log10", 2.5, 0.3979400086720376},
    {"log10", 1000, 3}, {"log10", 0, -Inf},
    {"log2", 0.29999999999999999, -1.7369655941662063}, {"log2", 10, 3.3219280948873622}, {"log2", 1024, 10},
    {"sqrt", 0.29999999999999999, 0.54772255750516607}, {"sqrt", 10, 3.1622776601683795},
    {"sin", 0.90000000000000002, 0.78332690962748341}, {"sin", 10, -0.54402111088936977},
    {"cos", 2.5, -0.8011436155469337}, {"cos", 10, -0.83907152907645244},
    {"tan", 0.90000000000000002, 1.2601582175503392}, {"tan", 2.5, -0.74702229723866032},
    {"atan", 0.29999999999999999, 0.2914567944778671}, {"atan", 10, 1.4711276743037347},
    {"asin", 0.29999999999999999, 0.30469265401539752}, {"asin", 0.90000000000000002, 1.1197695149986342},
    {"acos", 0.29999999999999999, 1.2661036727794992}, {"acos", 0.90000000000000002, 0.45102681179626236},
    {"sinh", 0.90000000000000002, 1.0265167257081753}, {"sinh", 10, 11013.232874703393},
    {"cosh", 0.29999999999999999, 1.0453385141288605}, {"cosh", 10, 11013.232920103324},
    {"tanh", 2.5, 0.98661429815143031}, {"tanh", 10, 0.99999999587769273},
};

// A real argument whose result leaves the real line. re and im are the expected parts of the
// complex result.
struct DomainCase {
    const char* fn;
    double x;
    double re;
    double im;
};

// Real arguments outside the real domain give Octave's complex values.
const DomainCase kOutside[] = {
    {"sqrt", -4, 0, 2},
    {"log", -1, 0, 3.1415926535897931},
    {"log", -0.5, -0.69314718055994529, 3.1415926535897931},
    {"log10", -100, 2, 1.3643763538418414},
    {"log2", -8, 3, 4.5323601418271942},
    {"asin", 2, 1.5707963267948966, -1.3169578969248166},
    {"asin", -2, -1.5707963267948966, 1.3169578969248166},
    {"asin", 1.5, 1.5707963267948966, -0.96242365011920694},
    {"acos", 2, 0, 1.3169578969248166},
    {"acos", -2, 3.1415926535897931, -1.3169578969248166},
};

// A complex argument and the expected parts of the result.
struct ComplexCase {
    const char* fn;
    double re, im;
    double reOut, imOut;
};

// Cases with imOut 0 (abs, angle, sign of a real-valued case) must also come back stored as real,
// which the test checks. For example, abs(3+4i) is 5.
const ComplexCase kComplex[] = {
    {"abs", 3, 4, 5, 0},
    {"abs", 0.5, -2, 2.0615528128088303, 0},
    {"angle", 3, 4, 0.92729521800161219, 0},
    {"angle", -1, -1, -2.3561944901923448, 0},
    {"exp", 3, 4, -13.128783081462158, -15.200784463067954},
    {"exp", 0.5, -2, -0.68611014114984314, -1.4991780090003948},
    {"log", 3, 4, 1.6094379124341003, 0.92729521800161219},
    {"log", -1, -1, 0.34657359027997264, -2.3561944901923448},
    {"log10", 3, 4, 0.69897000433601875, 0.4027191962733731},
    {"log10", 0.5, -2, 0.31419446502515574, -0.57579529534088791},
    {"log2", -1, -1, 0.5, -3.3992701063703952},
    {"log2", 0.5, -2, 1.0437314206251698, -1.9127505684968622},
    {"sqrt", 3, 4, 2, 1},
    {"sqrt", -1, -1, 0.45508986056222733, -1.09868411346781},
    {"sin", 3, 4, 3.8537380379193769, -27.016813258003932},
    {"cos", 0.5, -2, 3.3016373329140944, 1.7388095044743164},
    {"tan", -1, -1, -0.2717525853195118, -1.0839233273386946},
    {"atan", 3, 4, 1.4483069952314644, 0.15899719167999918},
    {"asin", -1, -1, -0.66623943249251527, -1.0612750619050357},
    {"acos", 0.5, -2, 1.3497776911720127, 1.4657153519472905},
    {"sinh", 3, 4, -6.5481200409110025, -7.6192317203214097},
    {"cosh", 0.5, -2, -0.46925797822905341, -0.473830620416407},
    {"tanh", 0.5, -2, 1.3212865837711916, 0.85087812114493777},
    {"sign", 3, 4, 0.59999999999999998, 0.80000000000000004},
    {"conj", -1, -1, -1, 1},
    {"round", 2.5, -1.5, 3, -2},
    {"fix", 2.5, -1.5, 2, -1},
    {"floor", 2.5, -1.5, 2, -2},
    {"ceil", 2.5, -1.5, 3, -1},
};

}  // namespace

TEST(Elementwise, RealValuesMatchOctave)
{
    for (const RealCase& c : kReal) {
        // M<double>(c.x) builds a 1×1 matrix, and y(1) reads its only element by 1-based linear
        // index.
        const M<double> y = byName(c.fn)(M<double>(c.x));
        const std::string what = std::string(c.fn) + "(" + std::to_string(c.x) + ")";
        ASSERT_TRUE(y.isreal()) << what;
        expectClose(y(1), c.expected, what);
        // Applies to every case expecting zero. fix(-0.5) and ceil(-0.5) must give -0, while
        // round(0.49999999999999994) must give +0.
        if (c.expected == 0.0) {   // -0 from fix and ceil of -0.5, as Octave gives
            EXPECT_EQ(std::signbit(y(1)), std::signbit(c.expected)) << what;
        }
    }
}

TEST(Elementwise, RealArgumentsOutsideTheDomainGiveComplexResults)
{
    for (const DomainCase& c : kOutside) {
        const M<double> y = byName(c.fn)(M<double>(c.x));
        const std::string what = std::string(c.fn) + "(" + std::to_string(c.x) + ")";
        // Each argument lies outside the function's real domain, so the result is stored as
        // complex even though the input is real.
        ASSERT_TRUE(y.iscomplex()) << what;
        expectClose(y.c(1).real(), c.re, what);
        expectClose(y.c(1).imag(), c.im, what);
    }
    // Inside the domain an element keeps the real function's value even when its
    // neighbour turns the matrix complex; log(-0) is still real.
    const M<double> s = msqrt(BR(2, -4, NaN));
    EXPECT_EQ(s.c(1), cplx(std::sqrt(2.0), 0.0));
    EXPECT_EQ(s.c(2), cplx(0, 2));
    EXPECT_TRUE(std::isnan(s(3)));
    // -0 does not count as negative for log's domain, so log(-0) is -Inf and the matrix stays
    // real.
    const M<double> l = log(BR(-0.0, 1));
    EXPECT_TRUE(l.isreal());
    EXPECT_EQ(l(1), -Inf);
    // The domain edges ±1 are inside the domain, so asin of them keeps a real matrix.
    EXPECT_TRUE(asin(BR(1, -1)).isreal());
}

TEST(Elementwise, ComplexArgumentsMatchOctave)
{
    for (const ComplexCase& c : kComplex) {
        // cplx(c.re, c.im) builds a complex 1×1 matrix, and every case reads both parts of the
        // result.
        const M<double> y = byName(c.fn)(M<double>(cplx(c.re, c.im)));
        const std::string what = std::string(c.fn) + "(" + std::to_string(c.re) + "+" + std::to_string(c.im) + "i)";
        expectClose(y.c(1).real(), c.reOut, what);
        expectClose(y.c(1).imag(), c.imOut, what);
        // When the expected imaginary part is zero, the result must be stored as real, not as
        // complex with a zero imaginary part.
        if (c.imOut == 0.0) {
            EXPECT_TRUE(y.isreal()) << what;   // magnitudes and angles are real
        }
    }
    const M<double> z = BR(cplx(1, 2), cplx(-3, 0));
    EXPECT_EQ(values(real(z)), (std::vector<double>{1, -3}));
    EXPECT_EQ(values(imag(z)), (std::vector<double>{2, 0}));
    EXPECT_TRUE(imag(BR(1, 2)).isreal());
    // The sign of zero counts for angle: -0 gives pi, matching atan2(0, -0).
    EXPECT_EQ(values(angle(BR(-1, 1, -0.0))), (std::vector<double>{pi, 0, pi}));
    // round(1.2+0.4i) is 1+0i, which comes back as a real matrix.
    EXPECT_TRUE(round(M<double>(cplx(1.2, 0.4))).isreal());   // zero imaginary parts are dropped
}

// rem takes the sign of x and mod takes the sign of y. For example, rem(-5, 3) is -2 and mod(-5,
// 3) is 1. With y equal to 0, rem gives NaN and mod gives x.
TEST(Elementwise, RemaindersMatchOctave)
{
    struct Case {
        double x, y, rem, mod;
    };
    // In doubles, 0.3/0.1 is 2.9999999999999996. Plain flooring would give 2 and leave about 0.1
    // as the remainder; the near-whole rule takes the quotient as 3, so the result is 0. With a
    // whole y such as 1, no rounding applies, so 10000000000.5 keeps its remainder of 0.5.
    const Case cases[] = {
        {-1, 3, -1, 2},
        {1, -3, 1, -2},
        {-5, 3, -2, 1},
        {5, -3, 2, -1},
        {-5, -3, -2, -2},
        {5.5, -2, 1.5, -0.5},
        {-5.5, 2, -1.5, 0.5},
        {5, 0, NaN, 5},
        {-5, 0, NaN, -5},
        // A quotient within eps of a whole number counts as whole when y is not whole.
        {0.29999999999999999, 0.10000000000000001, 0, 0},
        {-0.29999999999999999, 0.10000000000000001, -0.0, 0},
        {1, 0.10000000000000001, 0, 0},
        {10000000000.5, 1, 0.5, 0.5},
        {2.7000000000000002, 1.1000000000000001, 0.5, 0.5},
        {-2.7000000000000002, 1.1000000000000001, -0.5, 0.60000000000000009},
        {Inf, 3, NaN, NaN},
        {3, Inf, NaN, NaN},
        {NaN, 3, NaN, NaN},
        {3, NaN, NaN, NaN},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.x) + ", " + std::to_string(c.y);
        // rem and mod take scalars here and return 1×1 matrices, and (1) reads the only element.
        expectClose(rem(c.x, c.y)(1), c.rem, "rem " + what);
        expectClose(mod(c.x, c.y)(1), c.mod, "mod " + what);
    }
    // A zero result takes the sign of y for mod and of x for rem.
    EXPECT_TRUE(std::signbit(mod(6, -3)(1)));
    // mod(-0, 3) takes the sign of y, so the zero it returns is positive.
    EXPECT_FALSE(std::signbit(mod(-0.0, 3)(1)));
    // rem(-6, 3) takes the sign of x, so its zero is negative. rem(6, -3) gives +0.
    EXPECT_TRUE(std::signbit(rem(-6, 3)(1)));
    EXPECT_FALSE(std::signbit(rem(6, -3)(1)));
}

TEST(Elementwise, BinaryFunctionsExpandScalarsAndCheckSizes)
{
    const M<double> m = BR(-1, 4, semi, 7, -8);
    // The scalar 3 is applied to each element, and the result keeps the 2×2 shape. For example,
    // mod(-1, 3) is 2 and mod(-8, 3) is 1.
    const M<double> r = mod(m, 3);
    EXPECT_EQ(r.rows(), 2);
    EXPECT_EQ(values(r), (std::vector<double>{2, 1, 1, 1}));
    // A scalar first argument is expanded too: rem(10, 3) = 1, rem(10, 4) = 2, and rem(10, -6) =
    // 4, since the sign follows x.
    EXPECT_EQ(values(rem(10, BR(3, 4, -6))), (std::vector<double>{1, 2, 4}));
    // Taken column by column, the y values are 1, 0, -1, -0. With x = -1 they give 3pi/4, pi,
    // -3pi/4, and -pi; the last case shows that the sign of zero picks -pi.
    const M<double> a = atan2(BR(1, -1, semi, 0, -0.0), -1);
    EXPECT_EQ(values(a), (std::vector<double>{2.3561944901923448, pi, -2.3561944901923448, -pi}));
    // A 1×3 and a 1×2 matrix, neither of them scalar, cannot be paired. rem and atan2 also refuse
    // complex arguments.
    EXPECT_THROW(mod(BR(1, 2, 3), BR(1, 2)), MatrixError);
    EXPECT_THROW(rem(M<double>(cplx(1, 1)), 2), MatrixError);
    EXPECT_THROW(atan2(M<double>(cplx(1, 1)), 2), MatrixError);
}

TEST(Elementwise, TestsGiveLogicalMatrices)
{
    const M<double> x = BR(1, NaN, Inf, -Inf, semi, 0, -0.0, 1e308, -2);
    // Each test gives a matrix of 0 and 1 with the shape of x.
    const M<double> n = isnan(x), f = isfinite(x), k = isinf(x);
    EXPECT_TRUE(n.islogical() && f.islogical() && k.islogical());
    EXPECT_EQ(n.rows(), 2);
    // Taken column by column, x is 1, 0, NaN, -0, Inf, 1e308, -Inf, -2. Only the third element is
    // NaN, and only the fifth and seventh are infinite.
    EXPECT_EQ(values(n), (std::vector<double>{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(values(k), (std::vector<double>{0, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(values(f), (std::vector<double>{1, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(values(finite(x)), values(f));
    // A complex element is NaN or infinite when either part is.
    const M<double> z = BR(cplx(1, NaN), cplx(Inf, 0), cplx(1, 1));
    // For complex elements, any NaN part makes the element NaN and any infinite part makes it
    // infinite; an element is finite only when both parts are.
    EXPECT_EQ(values(isnan(z)), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(values(isinf(z)), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(values(isfinite(z)), (std::vector<double>{0, 0, 1}));
    // Elements of a logical matrix used with arithmetic functions are numbers again.
    EXPECT_FALSE(abs(n).islogical());
}

// A 0×3 empty matrix keeps its shape through every function, including the logical test isnan.
TEST(Elementwise, ShapesAreKept)
{
    const M<double> e(0, 3);
    for (Fn f : {&mlib::abs, &mlib::sqrt, &mlib::log, &mlib::round, &mlib::isnan}) {
        const M<double> y = f(e);
        EXPECT_EQ(y.rows(), 0);
        EXPECT_EQ(y.cols(), 3);
    }
    // The column vector must come back from sqrt as 3×1, not as a row.
    const M<double> col = transpose(BR(1, 4, 9));
    const M<double> s = sqrt(col);
    EXPECT_EQ(s.rows(), 3);
    EXPECT_EQ(values(s), (std::vector<double>{1, 2, 3}));
}

// spline and interp1: exactness on cubics, values against Octave (tools/mlib_signal_refs.m),
// NaN outside the data for interp1, shapes, unsorted and repeated sites, argument errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ExpectValues.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

const M<double> xs = BR(0, 0.7, 1.1, 2.5, 3, 4.2, 5.9);
const M<double> xi = BR(-0.5, 0, 0.3, 1, 2, 2.9, 4, 5.9, 6.5);

M<double> ys()
{
    M<double> y(1, xs.numel());
    for (int k = 1; k <= xs.numel(); ++k)
        y(k) = std::sin(xs(k)) + 0.1 * xs(k) * xs(k);
    return y;
}

const std::vector<double> splineRef = {-0.4503718468351558, 0, 0.30313330101875374, 0.94240560708275722,
                                       1.2976239624057677,  1.079599675018216, 0.85556826262511965,
                                       3.107123335169764,   5.0348327456161259};

}  // namespace

TEST(Spline, ReproducesCubicsAndExtendsTheEndPieces)
{
    // Not-a-knot reproduces any cubic exactly, inside and beyond the data, on even and uneven sites.
    const auto cube = [](double x) { return x * x * x; };
    const auto poly = [](double x) { return 2 * x * x * x - x * x + 3; };
    const M<double> even = BR(0, 1, 2, 3, 4, 5), uneven = BR(0, 0.3, 1, 1.7, 2.2, 4);
    const M<double> at = BR(-1, 0, 0.5, 2.5, 3.9, 5, 6);
    struct Case {
        const char* what;
        M<double> x;
        double (*f)(double);
    };
    const Case cases[] = {{"x^3 on 0..5", even, +cube}, {"cubic on uneven sites", uneven, +poly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M<double> y = c.x;
        for (int k = 1; k <= y.numel(); ++k)
            y(k) = c.f(c.x(k));
        const M<double> yi = spline(c.x, y, at);
        for (int k = 1; k <= at.numel(); ++k)
            EXPECT_NEAR(yi(k), c.f(at(k)), 1e-11) << "at " << at(k);
    }
    EXPECT_NEAR(spline(even, BR(0, 1, 8, 27, 64, 125), 2.5)(1), 15.625, 1e-12);
}

TEST(Spline, MatchesOctave)
{
    const M<double> y = ys();
    expectValues(spline(xs, y, xi), splineRef);
    // Complex data: real and imaginary parts are splined apart.
    M<double> yc = y;
    yc.makeComplex();
    for (int k = 1; k <= xs.numel(); ++k)
        yc.imVec()[k - 1] = std::cos(xs(k));
    expectValues(spline(xs, yc, xi), splineRef,
                 {0.8098443332341132, 1, 0.95914929350189948, 0.53981262618394821, -0.41067770416776556,
                  -0.97255613222168291, -0.64187553267259922, 0.92747843074403602, 1.12407290277223});
    // The same sites given out of order, with their values.
    const M<double> order = BR(4, 1, 7, 3, 6, 2, 5);
    expectValues(spline(xs(order), y(order), xi), splineRef);
    // The points out of order: backwards, across several pieces and beyond both ends.
    const M<double> scramble = BR(9, 1, 8, 2, 7, 3, 6, 4, 5);
    std::vector<double> scrambledRef;
    for (int k = 1; k <= scramble.numel(); ++k)
        scrambledRef.push_back(splineRef[static_cast<size_t>(scramble(k)) - 1]);
    expectValues(spline(xs, y, xi(scramble)), scrambledRef);
}

TEST(Spline, PointOrderDoesNotMatterOverManyPieces)
{
    // 60 sites of a curve whose pieces all differ; the points jump far forward and back.
    M<double> x(1, 60), y(1, 60);
    for (int k = 1; k <= 60; ++k) {
        x(k) = k + 0.3 * std::sin(3.0 * k);
        y(k) = std::sin(0.7 * x(k)) * std::exp(-0.02 * x(k));
    }
    M<double> ascending(1, 400), jumping(1, 400);
    for (int k = 1; k <= 400; ++k)
        ascending(k) = -2.0 + 65.0 * (k - 1) / 399.0;
    for (int k = 1; k <= 400; ++k)
        jumping(k) = ascending((k * 137) % 400 + 1);
    const M<double> a = spline(x, y, ascending), j = spline(x, y, jumping);
    for (int k = 1; k <= 400; ++k)
        ASSERT_EQ(j(k), a((k * 137) % 400 + 1)) << jumping(k);
}

TEST(Spline, FewPointsShapesAndErrors)
{
    expectValues(spline(BR(1, 2), BR(1, 3), BR(0, 1.5, 3)), {-1, 2, 5});          // the line
    expectValues(spline(BR(1, 2, 3), BR(1, 4, 9), BR(0, 1.5, 4)), {0, 2.25, 16});  // the parabola
    expectValues(spline(BR(3, 1, 2, 4), BR(9, 1, 4, 16), 1.5), {2.25});            // unsorted sites

    // The result takes the shape of xi, whatever the orientation of x and y.
    const M<double> col = spline(BR(1, 2, 3, 4), BR(1, 4, 9, 16), transpose(BR(1.5, 2.5)));
    EXPECT_EQ(col.rows(), 2);
    EXPECT_EQ(col.cols(), 1);
    const M<double> mat = spline(transpose(BR(1, 2, 3, 4)), BR(1, 4, 9, 16), BR(1, 2, semi, 3, 4));
    EXPECT_EQ(mat.rows(), 2);
    EXPECT_EQ(mat.cols(), 2);
    EXPECT_NEAR(mat(1, 2), 4, 1e-12);

    EXPECT_THROW(spline(1, 2, 1.5), MatrixError);                            // one point
    EXPECT_THROW(spline(BR(1, 2, 2, 3), BR(1, 2, 3, 4), 1.5), MatrixError);  // repeated site
    EXPECT_THROW(spline(BR(1, 2, 3), BR(1, 2), 1.5), MatrixError);
    EXPECT_THROW(spline(BR(1, NaN, 3), BR(1, 2, 3), 1.5), MatrixError);
}

TEST(Interp1, MatchesOctave)
{
    const M<double> y = ys();
    struct Case {
        const char* what;
        M<double> result;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"spline, NaN outside",
         interp1(xs, y, xi, "spline"),
         {NaN, 0, 0.30313330101875374, 0.94240560708275722, 1.2976239624057677, 1.079599675018216,
          0.85556826262511965, 3.107123335169764, NaN}},
        {"linear, NaN outside",
         interp1(xs, y, xi),
         {NaN, 0, 0.29709329453043903, 0.9324599418554993, 1.1480204355173418, 1.0775904352686851,
          0.91720685766532128, 3.1071233351697645, NaN}},
        {"matrix data by columns", interp1(BR(1, 2, 3, 4), transpose(BR(4, 5, 6, 8, semi, 7, 8, 10, 0)), BR(1.5, 3.25, 0.5)),
         {4.5, 6.5, NaN, 7.5, 7.5, NaN}},
        {"descending sites", interp1(BR(3, 2, 1), BR(6, 5, 4), BR(1.5, 2.5)), {4.5, 5.5}},
        {"a repeated site is a jump, right value at it", interp1(BR(1, 2, 2, 3), BR(1, 2, 3, 4), BR(2, 1.5, 2.5)),
         {3, 1.5, 3.5}},
        {"ends and NaN", interp1(BR(1, 2, 3), BR(4, 5, 6), BR(1, 3, NaN, 3.0000001)), {4, 6, NaN, NaN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectValues(c.result, c.expected);
    }
}

TEST(Interp1, MethodsShapesAndComplexData)
{
    const M<double> x = BR(1, 2, 3, 4), y = BR(1, 4, 9, 16);
    const M<double> at = transpose(BR(1.5, 2.5));
    // Method names: any case, an equal-spacing star, or the runtime's text matrix.
    for (const M<double>& r : {interp1(x, y, at, "SPLINE"), interp1(x, y, at, "*spline"), interp1(x, y, at, TM("spline"))})
        expectValues(r, {2.25, 6.25});
    expectValues(interp1(x, y, at, "Linear"), {2.5, 6.5});
    EXPECT_EQ(interp1(x, y, at).cols(), 1);   // a vector y gives the shape of xi
    EXPECT_EQ(interp1(x, transpose(y), BR(1.5, 2.5)).rows(), 1);

    // Complex responses (a spectrum divided by another) interpolate both parts.
    const M<double> h = BR(cplx(1, -1), cplx(3, 1), cplx(0, 2), cplx(-2, 0));
    expectValues(interp1(x, h, BR(1.25, 3.5)), {1.5, -1}, {-0.5, 1});
    const M<double> hs = interp1(x, h, BR(1.25, 3.5), "spline");
    expectValues(hs, spline(x, h, BR(1.25, 3.5)).reVec(), spline(x, h, BR(1.25, 3.5)).imVec());
}

TEST(Interp1, BadArguments)
{
    const M<double> x = BR(1, 2, 3), y = BR(4, 5, 6);
    EXPECT_THROW(interp1(x, y, 1.5, "cubic"), MatrixError);
    EXPECT_THROW(interp1(1, 4, 1, "linear"), MatrixError);
    EXPECT_THROW(interp1(x, BR(4, 5), 1.5), MatrixError);
    EXPECT_THROW(interp1(BR(1, 2, 2), y, 1.5, "spline"), MatrixError);
    EXPECT_THROW(interp1(BR(1, NaN, 3), y, 1.5), MatrixError);
}

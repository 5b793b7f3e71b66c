// Prototype frequency transforms: the state-space forms on analytic cases, the transfer-function
// forms against scipy.signal (tools/dsp_transform_refs.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ReferenceTable.h"
#include "dsp/FrequencyTransforms.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::errorOf;
using dsprefs::expectNear;
using dsprefs::reference;

// isequal asks for exact equality, so scaling by a cutoff of 1 must leave every element of the
// model unchanged bit for bit.
TEST(PrototypeTransform, LowPassToLowPassAtOneIsIdentity)
{
    // A two-state model: a is 2 by 2, b one column, c one row and d a scalar.
    const M<double> a = BR(-1.0, -2.0, semi, 1.0, 0.0), b = M<double>::fromCol({1, 0}), c = BR(0.0, 1.0),
                    d = M<double>(0.5);
    M<double> bt, ct, dt;
    const M<double> at = lp2lp(a, b, c, d, 1.0, bt, ct, dt);
    EXPECT_EQ(istrue(isequal(at, a)), true);
    EXPECT_EQ(istrue(isequal(bt, b)), true);
    EXPECT_EQ(istrue(isequal(ct, c)), true);
    EXPECT_EQ(istrue(isequal(dt, d)), true);
}

TEST(PrototypeTransform, FirstOrderHighPass)
{
    M<double> bt, ct, dt;
    // The prototype 1/(s+1) at cutoff 2 becomes s/(s+2): with a = -1 and wo = 2, wo/a = -2, -wo
    // b/a = 2, c/a = -1 and d - c b/a = 1.
    const M<double> at = lp2hp(-1.0, 1.0, 1.0, 0.0, 2.0, bt, ct, dt);
    EXPECT_DOUBLE_EQ(at.scalar(), -2.0);
    EXPECT_DOUBLE_EQ(bt.scalar(), 2.0);
    EXPECT_DOUBLE_EQ(ct.scalar(), -1.0);
    EXPECT_DOUBLE_EQ(dt.scalar(), 1.0);
}

TEST(PrototypeTransform, BandTransformsDoubleTheStates)
{
    // The second-order Butterworth prototype, characteristic polynomial s^2 + sqrt(2) s + 1, with
    // a unit numerator.
    const M<double> a = BR(-1.4142135623730951, -1.0, semi, 1.0, 0.0), b = M<double>::fromCol({1, 0}),
                    c = BR(0.0, 1.0), d = M<double>(0.0);
    M<double> bt, ct, dt;
    // With centre 2 and width 0.5, each prototype state becomes two, so the 2-state model grows to
    // 4 states.
    const M<double> atp = lp2bp(a, b, c, d, 2.0, 0.5, bt, ct, dt);
    EXPECT_EQ(atp.rows(), 4);
    EXPECT_EQ(bt.rows(), 4);
    EXPECT_EQ(ct.cols(), 4);
    EXPECT_EQ(dt.scalar(), 0.0);   // band-pass keeps d
    const M<double> ats = lp2bs(a, b, c, d, 2.0, 0.5, bt, ct, dt);
    EXPECT_EQ(ats.rows(), 4);
    EXPECT_DOUBLE_EQ(dt.scalar(), 1.0);   // d - c a^-1 b: the prototype's gain at s = 0
}

TEST(PrototypeTransform, TransferFunctionFormsAgreeWithScipy)
{
    struct Proto {
        const char* name;
        M<double> num, den;
    };
    // A first-order and a second-order all-pole prototype, and one with the zero 0.5 s + 1, so a
    // numerator shorter than the denominator is covered too.
    const Proto protos[] = {{"proto1", 1.0, BR(1.0, 1.0)},
                            {"proto2", 1.0, BR(1.0, std::sqrt(2.0), 1.0)},
                            {"proto_zero", BR(0.5, 1.0), BR(1.0, 2.0, 3.0)}};
    for (const Proto& p : protos) {
        const std::string n = p.name;
        M<double> den;
        // The transfer-function overload returns the numerator and writes the denominator into
        // den, which each later call overwrites.
        M<double> num = lp2lp(p.num, p.den, 2.0, den);
        dsprefs::expectSamePolynomial(num, reference("lp2lp_" + n + ".b"), 1e-12, "lp2lp " + n);
        expectNear(den, reference("lp2lp_" + n + ".a"), 1e-12, "lp2lp " + n);
        num = lp2hp(p.num, p.den, 2.0, den);
        dsprefs::expectSamePolynomial(num, reference("lp2hp_" + n + ".b"), 1e-12, "lp2hp " + n);
        expectNear(den, reference("lp2hp_" + n + ".a"), 1e-12, "lp2hp " + n);
        num = lp2bp(p.num, p.den, 2.0, 0.5, den);
        dsprefs::expectSamePolynomial(num, reference("lp2bp_" + n + ".b"), 1e-12, "lp2bp " + n);
        expectNear(den, reference("lp2bp_" + n + ".a"), 1e-12, "lp2bp " + n);
        num = lp2bs(p.num, p.den, 2.0, 0.5, den);
        expectNear(num, reference("lp2bs_" + n + ".b"), 1e-12, "lp2bs " + n);
        expectNear(den, reference("lp2bs_" + n + ".a"), 1e-12, "lp2bs " + n);
        // The band-stop numerator has 2n + 1 coefficients for a prototype of order n: 3 for proto1
        // and 5 for the other two.
        EXPECT_EQ(num.numel(), 2 * (p.den.numel() - 1) + 1);
    }
}

// Column vectors of coefficients must give the same numerator and denominator as the same values
// given as rows.
TEST(PrototypeTransform, ColumnCoefficientsActAsRows)
{
    M<double> denRow, denCol;
    const M<double> numRow = lp2hp(BR(0.5, 1.0), BR(1.0, 2.0, 3.0), 2.0, denRow);
    const M<double> numCol = lp2hp(M<double>::fromCol({0.5, 1.0}), M<double>::fromCol({1.0, 2.0, 3.0}), 2.0, denCol);
    expectNear(numCol, numRow, 1e-15);
    expectNear(denCol, denRow, 1e-15);
}

TEST(PrototypeTransform, MismatchedModelReportsAbcdchk)
{
    M<double> bt, ct, dt;
    // A 1 by 2 A matrix is rejected with the squareness message.
    EXPECT_EQ(errorOf([&] { lp2lp(BR(1.0, 2.0), 1.0, 1.0, 0.0, 2.0, bt, ct, dt); }), "The A matrix must be square.");
    // A scalar A with a two-row B fails the row-count check.
    EXPECT_EQ(errorOf([&] { lp2bp(-1.0, M<double>::fromCol({1, 1}), 1.0, 0.0, 2.0, 1.0, bt, ct, dt); }),
              "The A and B matrices must have the same number of rows.");
}

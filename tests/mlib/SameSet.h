#pragma once
// Compares values whose order is the solver's (roots, eigenvalues, zeros and poles of a
// non-symmetric matrix): each expected value is matched by its own nearest actual value.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <vector>

#include "mlib/M.h"

inline void expectSameSet(const mlib::M<double>& actual, const std::vector<std::complex<double>>& expected, double tol)
{
    std::vector<std::complex<double>> got;
    for (int k = 1; k <= actual.numel(); ++k)
        got.push_back(actual.c(k));
    ASSERT_EQ(got.size(), expected.size());
    for (const std::complex<double>& e : expected) {
        auto best = std::min_element(got.begin(), got.end(), [&](const auto& a, const auto& b) {
            return std::abs(a - e) < std::abs(b - e);
        });
        EXPECT_LE(std::abs(*best - e), tol * std::max(1.0, std::abs(e))) << "expected " << e;
        got.erase(best);
    }
}

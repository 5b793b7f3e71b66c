#pragma once
// Checks a matrix against reference values element by element: a NaN reference must come out
// NaN; other values within tol, relative to the reference's size when above 1, for the real
// and the imaginary parts (an empty im: a real reference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mlib/M.h"

inline void expectValues(const mlib::M<double>& m, const std::vector<double>& re, const std::vector<double>& im = {},
                         double tol = 1e-12)
{
    ASSERT_EQ(static_cast<size_t>(m.numel()), re.size());
    for (int k = 1; k <= m.numel(); ++k) {
        if (std::isnan(re[k - 1])) {
            EXPECT_TRUE(std::isnan(m(k))) << "element " << k;
            continue;
        }
        EXPECT_NEAR(m(k), re[k - 1], tol * std::max(1.0, std::fabs(re[k - 1]))) << "real part of element " << k;
        const double ref = im.empty() ? 0.0 : im[k - 1];
        EXPECT_NEAR(m.imag(k), ref, tol * std::max(1.0, std::fabs(ref))) << "imaginary part of element " << k;
    }
}

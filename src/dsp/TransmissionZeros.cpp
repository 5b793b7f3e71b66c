/*
 * Computes the finite transmission zeros of a state-space system by reducing its system matrix to
 * a smaller pencil with Householder reflections and pivoting, then taking that pencil's
 * eigenvalues. tzeroImpl places [b a; d c] in a Dense and runs reduce once. It then pertransposes
 * the remaining block, and runs reduce again on it when the rank found differs from the number of
 * inputs. A final set of reflections folds the input columns into the pencil, so that eig(A / B)
 * yields the zeros. tzreduce and TzeroHouseholderStep expose one reduction and one Householder
 * step on M values.
 */
#include "dsp/TransmissionZeros.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// A small real matrix with 1-based (row, col) access, for the in-place reductions.
struct Dense {
    int rows = 0, cols = 0;
    std::vector<double> v;
    Dense() = default;
    Dense(int r, int c) : rows(r), cols(c), v(static_cast<size_t>(r) * c, 0.0) {}
    // Storage is column-major, so M data copies straight in and out through toDense and fromDense:
    // (r, c) sits at (c-1) rows + (r-1), and (2, 3) in a 4-row matrix is index 9.
    double& operator()(int r, int c) { return v[static_cast<size_t>(c - 1) * rows + (r - 1)]; }
    double operator()(int r, int c) const { return v[static_cast<size_t>(c - 1) * rows + (r - 1)]; }
};

Dense toDense(const M<double>& m)
{
    Dense d(m.rows(), m.cols());
    // Only the real part is copied, so any imaginary part of m is dropped.
    std::copy(m.re(), m.re() + m.numel(), d.v.begin());
    return d;
}

M<double> fromDense(const Dense& d)
{
    return M<double>::fromData(d.rows, d.cols, d.v);
}

// The Householder step: s and the flag; u becomes the Householder vector unless negligible.
bool householder(std::vector<double>& u, int j, double heps, double& s)
{
    s = 0.0;
    for (double x : u)
        s += x * x;
    double alfa = std::sqrt(s);
    // A vector whose norm is at most heps is reported as negligible and left unchanged, with s
    // holding its squared norm.
    if (alfa <= heps)
        return true;
    const double dum = u[j - 1];
    // alfa takes the sign opposite to the pivot, so the subtraction adds magnitudes instead of
    // cancelling them. With u = {3, 4} and j = 1, alfa = -5 and u becomes {8, 4}; s = 1/(25 + 15)
    // = 1/40, which matches 2/(u'u) = 2/80.
    if (dum > 0.0)
        alfa = -alfa;
    u[j - 1] -= alfa;
    s = 1.0 / (s - alfa * dum);
    return false;
}

// A(rows r0..r0+len-1, cols c0..c1) -= (s u)(u' A(...)): the reflection applied from the left.
void reflectLeft(Dense& A, int r0, const std::vector<double>& u, int c0, int c1, double s)
{
    const int len = static_cast<int>(u.size());
    // Each column is updated only from its own dot product with u, so the columns are independent
    // of one another.
    for (int c = c0; c <= c1; ++c) {
        double dot = 0.0;
        for (int q = 0; q < len; ++q)
            dot += u[q] * A(r0 + q, c);
        dot *= s;
        for (int q = 0; q < len; ++q)
            A(r0 + q, c) -= u[q] * dot;
    }
}

// A(rows r0..r1, cols c0..c0+len-1) -= (s (A(...) u)) u': the reflection applied from the right.
void reflectRight(Dense& A, int r0, int r1, int c0, const std::vector<double>& u, double s)
{
    const int len = static_cast<int>(u.size());
    for (int r = r0; r <= r1; ++r) {
        double dot = 0.0;
        for (int q = 0; q < len; ++q)
            dot += A(r, c0 + q) * u[q];
        dot *= s;
        for (int q = 0; q < len; ++q)
            A(r, c0 + q) -= dot * u[q];
    }
}

// The position (1-based, counted from `from`) of the first largest of Sum2(from..to).
int argmax(const std::vector<double>& sum2, int from, int to)
{
    // The strict > keeps the earliest of equal values: Sum2 {1, 5, 5} from 1 to 3 gives position
    // 2.
    int best = from;
    for (int q = from + 1; q <= to; ++q)
        if (sum2[q - 1] > sum2[best - 1])
            best = q;
    return best - from + 1;
}

// Reduces abcd in place, stage by stage, until no rows remain (mu = 0), the order is used up, or a
// stage compresses nothing; mu and nu come back as the rank and the order of the remaining pencil.
// Each stage first compresses rows with column-pivoted reflections from the left, then compresses
// the order part with row-pivoted reflections applied from the right and the left.
void reduce(Dense& abcd, int m, int n, int p, double Zeps, int ro, int sigma, int& mu, int& nu)
{
    // Sum2 holds the squared norms used for pivoting, first of columns and later of rows; it is
    // sized for the larger of p and m, plus one.
    std::vector<double> Sum2(static_cast<size_t>(std::max(p, m)) + 1, 0.0);
    mu = p;
    nu = n;
    bool zero = false;
    double s = 0.0;
    std::vector<double> dummy;

    while (mu != 0) {
        int ro1 = ro;
        int mnu = m + nu;
        const int numu = nu + mu;
        if (m != 0) {
            ro1 = ro1 + 1;
            int irow = nu;
            // The first sigma - 1 columns are reflected in their existing order, without the
            // pivoting that later columns get.
            for (int icol = 1; icol <= sigma - 1; ++icol) {
                dummy.assign(ro1, 0.0);
                for (int q = 1; q <= ro1; ++q)
                    dummy[q - 1] = abcd(irow + q, icol);
                zero = householder(dummy, 1, Zeps, s);   // the flag is not consulted here
                reflectLeft(abcd, irow + 1, dummy, icol, mnu, s);
                ++irow;
            }
            // On the first pass sigma is 0; setting it to 1 starts the pivoted sweep at column 1
            // and takes back the extra row added to ro1.
            if (sigma == 0) {
                sigma = 1;
                ro1 = ro1 - 1;
            }
            if (sigma != m) {
                // These are the squared column norms over the rows still to compress; after each
                // reflection the row just fixed is subtracted from them rather than recomputed.
                for (int c = sigma; c <= m; ++c) {
                    double acc = 0.0;
                    for (int r = irow + 1; r <= irow + ro1; ++r)
                        acc += abcd(r, c) * abcd(r, c);
                    Sum2[c - 1] = acc;
                }
            }
            bool negligible = false;
            for (int icol = sigma; icol <= m; ++icol) {
                if (icol != m) {
                    // The column with the largest remaining norm is swapped into place across all
                    // numu rows, together with its Sum2 entry.
                    const int ibar = argmax(Sum2, icol, m) + icol - 1;
                    if (ibar != icol) {
                        std::swap(Sum2[ibar - 1], Sum2[icol - 1]);
                        for (int r = 1; r <= numu; ++r)
                            std::swap(abcd(r, icol), abcd(r, ibar));
                    }
                }
                dummy.assign(ro1, 0.0);
                for (int q = 1; q <= ro1; ++q)
                    dummy[q - 1] = abcd(irow + q, icol);
                zero = householder(dummy, 1, Zeps, s);
                // A negligible column ends the sweep: the rows left uncompressed are treated as
                // zero, and the stage goes on with tau = ro1.
                if (zero) {
                    negligible = true;
                    break;
                }
                if (ro1 == 1)
                    return;   // the whole reduction ends here
                reflectLeft(abcd, irow + 1, dummy, icol, mnu, s);
                ++irow;
                --ro1;
                for (int c = icol; c <= m; ++c)
                    Sum2[c - 1] -= abcd(irow, c) * abcd(irow, c);
            }
            (void)negligible;
        }

        // tau counts the rows left uncompressed, and sigma becomes the rank found in this stage:
        // mu = 3 with one row left gives sigma = 2.
        const int tau = ro1;
        sigma = mu - tau;
        // With no order left there is no pencil, so mu takes the rank and nu is 0.
        if (nu <= 0) {
            mu = sigma;
            nu = 0;
            return;
        }

        const int i1 = nu + sigma;
        const int mm1 = m + 1;
        int n1 = nu;
        // The row norms over the order columns m+1..mnu drive the row pivoting; when tau = 1 there
        // is only one row, and they are not computed.
        if (tau != 1) {
            for (int q = 1; q <= tau; ++q) {
                double acc = 0.0;
                for (int c = mm1; c <= mnu; ++c)
                    acc += abcd(i1 + q, c) * abcd(i1 + q, c);
                Sum2[q - 1] = acc;
            }
        }
        // Rows are handled from the last of the tau rows upward. Each reflection zeros a row's
        // order part except its last entry. The same reflection is applied from the left over
        // columns 1..m+n1, and each step shrinks the active order by one.
        for (int r1 = 1; r1 <= tau; ++r1) {
            ro = r1 - 1;
            const int i = tau - ro;
            const int i2 = i + i1;
            if (i != 1) {
                const int ibar = argmax(Sum2, 1, i);
                if (ibar != i) {
                    std::swap(Sum2[ibar - 1], Sum2[i - 1]);
                    for (int c = mm1; c <= mnu; ++c)
                        std::swap(abcd(i2, c), abcd(ibar + i1, c));
                }
            }
            dummy.assign(n1, 0.0);
            for (int q = 1; q <= n1; ++q)
                dummy[q - 1] = abcd(i2, m + q);
            zero = householder(dummy, n1, Zeps, s);
            // A negligible row stops the loop with ro equal to the number of rows already handled,
            // so only those rows reduce the order below.
            if (zero)
                break;
            if (n1 != 1) {
                reflectRight(abcd, 1, i2, m + 1, dummy, s);
                const int mn1 = m + n1;
                reflectLeft(abcd, 1, dummy, 1, mn1, s);
                for (int q = 1; q <= i; ++q)
                    Sum2[q - 1] -= abcd(i1 + q, mn1) * abcd(i1 + q, mn1);
                --mnu;
            }
            --n1;
        }
        if (!zero)
            ro = tau;
        // The order drops by the rows compressed and mu gains them; ro = 0 means the stage removed
        // nothing, and the reduction ends.
        nu = nu - ro;
        mu = sigma + ro;
        if (ro == 0)
            return;
    }
}

int asInt(const M<double>& v)
{
    return static_cast<int>(v.scalar());
}

M<double> tzeroImpl(const M<double>& a0, const M<double>& b0, const M<double>& c0, const M<double>& d0, bool wantGain,
                    M<double>* gainOut)
{
    error(Mstr(nargchk(M<double>(4), M<double>(4), M<double>(4))));
    M<double> a, b, c, d;
    // A size mismatch raises abcdchk's text; from here on the checked a, b, c, d are used instead
    // of the raw inputs.
    error(Mstr(abcdchk(a0, b0, c0, d0, a, b, c, d)));

    // With neither inputs nor outputs there is no system matrix to reduce, so there are no zeros
    // and the gain is d.
    if (b0.isempty() && c0.isempty()) {
        if (gainOut)
            *gainOut = d;
        return M<double>(0, 1);
    }

    // The tolerance scales with the Frobenius norm of a: for a norm of 100, vectors with norms up
    // to about 4.4e-14 count as zero.
    const double Zeps = 2.0 * eps * norm(a, "fro").scalar();
    int nn = a.rows();
    int pp = c.rows();
    int mm = b.cols();
    const bool issiso = mm == 1 && pp == 1;

    // The system matrix [b a; d c].
    Dense bf(nn + pp, mm + nn);
    for (int r = 1; r <= nn; ++r) {
        for (int q = 1; q <= mm; ++q)
            bf(r, q) = b(r, q);
        for (int q = 1; q <= nn; ++q)
            bf(r, mm + q) = a(r, q);
    }
    for (int r = 1; r <= pp; ++r) {
        for (int q = 1; q <= mm; ++q)
            bf(nn + r, q) = d(r, q);
        for (int q = 1; q <= nn; ++q)
            bf(nn + r, mm + q) = c(r, q);
    }

    int mu = 0, nu = 0;
    // The first reduction starts with ro = p and sigma = 0. The mu it returns is kept as Rank,
    // which decides whether the final compression runs.
    reduce(bf, mm, nn, pp, Zeps, pp, 0, mu, nu);
    const int Rank = mu;

    M<double> z(0, 1);
    if (nu != 0) {
        int mnu = mm + nu;
        const int numu = nu + mu;
        // The pertransposed leading block.
        Dense af(mnu, numu);
        // Entry (r, q) moves to (mnu+1-q, numu+1-r), which transposes the block and reverses its
        // rows and columns: in a 2 x 3 block, (1, 1) lands at (3, 2).
        for (int r = 1; r <= numu; ++r)
            for (int q = 1; q <= mnu; ++q)
                af(mnu + 1 - q, numu + 1 - r) = bf(r, q);

        // The dual block needs another reduction only when the rank differs from the number of
        // inputs; the input count, order and output count are reassigned before it runs.
        if (mu != mm) {
            pp = mm;
            nn = nu;
            mm = mu;
            reduce(af, mm, nn, pp, Zeps, pp - mm, mm, mu, nu);
            mnu = mm + nu;
        }

        if (nu != 0) {
            // bf is rewritten as the B block, with ones at (r, mm + r) and zeros elsewhere, so
            // that B starts as the identity on the order part.
            for (int r = 1; r <= nu; ++r)
                for (int q = 1; q <= mnu; ++q)
                    bf(r, q) = (q == mm + r) ? 1.0 : 0.0;

            if (Rank != 0) {
                const int nu1 = nu + 1;
                int i1 = nu + mu;
                int i0 = mm;
                std::vector<double> dummy;
                double s = 0.0;
                // Each of the mm input columns, from the last inward, is folded into the order
                // part by a reflection from the right. The reflection is applied to both af and
                // bf, so A and B change together.
                for (int i = 1; i <= mm; ++i) {
                    --i0;
                    dummy.assign(nu1, 0.0);
                    for (int q = 1; q <= nu1; ++q)
                        dummy[q - 1] = af(i1, i0 + q);
                    // A negligible vector leaves the pencil as it is: its reflection would be
                    // the identity to working precision.
                    if (!householder(dummy, nu1, Zeps, s)) {
                        reflectRight(af, 1, i1, i0 + 1, dummy, s);
                        reflectRight(bf, 1, nu, i0 + 1, dummy, s);
                    }
                    --i1;
                }
            }

            M<double> A(nu, nu), B(nu, nu);
            for (int r = 1; r <= nu; ++r)
                for (int q = 1; q <= nu; ++q) {
                    A(r, q) = af(r, q);
                    B(r, q) = bf(r, q);
                }
            // The zeros are the eigenvalues of A times the inverse of B, which are the generalised
            // eigenvalues of the pencil (A, B) when B is invertible.
            z = eig(A / B);
        }
    }

    if (wantGain && gainOut) {
        if (issiso) {
            // For one input and one output, the gain is the entry just below the pencil times the
            // diagonal entries nu+2..nn+1 of bf.
            double g = bf(nu + 1, 1);
            if (nu != nn)
                for (int q = nu + 2; q <= nn + 1; ++q)
                    g *= bf(q, q);
            *gainOut = M<double>(g);
        } else {
            *gainOut = M<double>();
        }
    }
    return z;
}

}  // namespace

// Both overloads share tzeroImpl; this one passes a target, so the gain is formed, while the other
// passes none and the gain product is skipped.
M<double> tzero(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, M<double>& gain)
{
    MLIB_FUNCTION("tzero");
    return tzeroImpl(a, b, c, d, true, &gain);
}

M<double> tzero(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d)
{
    MLIB_FUNCTION("tzero");
    return tzeroImpl(a, b, c, d, false, nullptr);
}

M<double> tzreduce(const M<double>& abcd, const M<double>& m, const M<double>& n, const M<double>& p,
                   const M<double>& Zeps, const M<double>& ro, const M<double>& sigma, M<double>& mu, M<double>& nu)
{
    MLIB_FUNCTION("tzreduce");
    // reduce works on a copy of abcd's real part, so the argument itself is never modified.
    Dense work = toDense(abcd);
    int muOut = 0, nuOut = 0;
    reduce(work, asInt(m), asInt(n), asInt(p), Zeps.scalar(), asInt(ro), asInt(sigma), muOut, nuOut);
    mu = M<double>(muOut);
    nu = M<double>(nuOut);
    return fromDense(work);
}

M<double> TzeroHouseholderStep(const M<double>& u, const M<double>& j, const M<double>& heps, M<double>& s,
                               M<double>& zero)
{
    MLIB_FUNCTION("TzeroHouseholderStep");
    std::vector<double> v(u.re(), u.re() + u.numel());
    double sv = 0.0;
    // j is the 1-based pivot position. When u is negligible, s comes back as its squared norm and
    // u is returned in its own shape; otherwise the result is a column.
    const bool negligible = householder(v, asInt(j), heps.scalar(), sv);
    s = M<double>(sv);
    zero = M<double>(negligible ? 1.0 : 0.0);
    if (negligible)
        return u;
    return M<double>::fromCol(std::move(v));
}

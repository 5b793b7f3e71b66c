/*
 * Turns the nested result matrix into a grid of formatted, coloured cells and gives rectangular
 * text extracts of it. SetResults sizes the grid from the value rows of every parameter, then
 * calls fill. fill walks the parameters from column 2 on and records the per-band decay range from
 * the "edr[dB]" row; that range colours the rows written after it. fill also writes the distance
 * from column 1 into the last grid row. Text and At only read the grid, so before SetResults the
 * grid has zero rows and columns and Text returns empty.
 */
#include "rat/RoomAcResultsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mlib/Text.h"

using mlib::M;

namespace {

// snprintf cuts any output longer than 63 characters rather than writing past the buffer.
std::string format(const char* f, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The display of a value with its parameter's decimals.
std::string formatValue(double v, int decimals)
{
    // Any decimals value other than 0, 2, 3 or 4, including 1 and negatives, takes one decimal.
    // For example, 2.71828 with 2 decimals gives "2.72".
    switch (decimals) {
        case 0: return format("%4.0f", v);
        case 2: return format("%4.2f", v);
        case 3: return format("%4.3f", v);
        case 4: return format("%4.4f", v);
        default: return format("%4.1f", v);
    }
}

bool isSpeechIndex(const std::string& label)
{
    return label == "STI" || label == "RASTI" || label == "STIrMal" || label == "STIrFem";
}

// A decay range below the limit makes the value unreliable; a band without a decay range does not.
bool belowLimit(float limit, double decayRange)
{
    return !std::isnan(decayRange) && limit > decayRange;
}

}  // namespace

const char* RoomAcResultsTable::Rating(double value)
{
    const float x = static_cast<float>(value);
    if (x < 0.2)
        return "Bad";
    if (x < 0.45)
        return "Poor";
    if (x < 0.6)
        return "Fair";
    if (x < 0.8)
        return "Good";
    return "Excellent";
}

// A span of 0 to 15 columns prints at 11 pt, 16 to 19 at 10 pt, and 20 or more at 8 pt. For
// example, columns 1..18 span 17 and print at 10 pt.
int RoomAcResultsTable::PrintPointSize(int col1, int col2)
{
    const int span = std::abs(col2 - col1);
    if (span < 16)
        return 11;
    return span < 20 ? 10 : 8;
}

void RoomAcResultsTable::SetResults(const M<M<double>>& pars, const std::string& name)
{
    m_name = name.substr(0, 1000);
    m_nRows = 0;
    m_nCols = 0;
    m_cells.clear();
    // Row 3 (attributes) and column 2 (bands) are read unconditionally below, so a smaller table
    // leaves the grid with zero rows and columns.
    if (pars.rows() < 3 || pars.cols() < 2)
        return;
    // Counts one grid row per value row of every parameter, including the distance in column 1,
    // which takes the last grid row. For example, a 1-row distance, a 1-row band vector and 14 MTF
    // rows give 1 + 1 + 14 + 1 = 17 rows.
    for (int i = 1; i <= pars.cols(); ++i) {
        m_nRows += pars(2, i).rows();
        if (mlib::Mstr(pars(1, i)) == "MTF" && pars(2, i).rows() > 0)
            ++m_nRows;   // "MTF" stands on a row of its own above its modulation frequencies
    }
    // One label column plus one column per band element. Values beyond that count are dropped by
    // the k < m_nCols test in fill.
    m_nCols = 1 + pars(2, 2).numel();
    m_cells.assign(static_cast<size_t>(m_nRows) * m_nCols, Cell());
    fill(pars);
}

const RoomAcResultsTable::Cell& RoomAcResultsTable::At(int row, int col) const
{
    // Cells are stored row-major at row * m_nCols + col. at() throws std::out_of_range for an
    // index past the end of the grid.
    return m_cells.at(static_cast<size_t>(row) * m_nCols + col);
}

RoomAcResultsTable::Cell& RoomAcResultsTable::cell(int row, int col)
{
    return m_cells.at(static_cast<size_t>(row) * m_nCols + col);
}

std::string RoomAcResultsTable::Caption() const { return m_name + " (Room acoustics parameters)"; }

std::string RoomAcResultsTable::DocumentName() const
{
    // Both slash kinds are searched, so Windows and POSIX paths both give the bare file name. A
    // name ending in a slash gives the empty text.
    const size_t slash = m_name.find_last_of("/\\");
    return slash == std::string::npos ? m_name : m_name.substr(slash + 1);
}

void RoomAcResultsTable::fill(const M<M<double>>& pars)
{
    // The decay range per band, as the "edr[dB]" row gives it.
    std::vector<double> decayRange(std::max(200, m_nCols + 1), std::nan(""));
    auto range = [&](int k) { return k < static_cast<int>(decayRange.size()) ? decayRange[k] : std::nan(""); };

    int row = 0;
    // Starts at column 2 so that the distance is written separately at the end. The row guard
    // stops the walk once the grid is full.
    for (int i = 2; i <= pars.cols() && row < m_nRows; ++i) {
        const std::string label = mlib::Mstr(pars(1, i));
        const M<double>& values = pars(2, i);
        const M<double>& attributes = pars(3, i);
        // Without attributes a parameter shows one decimal and gets a limit of -infinity. That
        // limit never exceeds a decay range, so belowLimit never marks such a parameter.
        const int decimals = attributes.numel() >= 1 ? static_cast<int>(attributes(1)) : 1;
        const float limit = attributes.numel() >= 2 ? static_cast<float>(attributes(2)) : -INFINITY;
        std::string mark;
        if (pars.rows() >= 4)
            mark = mlib::Mstr(pars(4, i));
        const bool mtf = label == "MTF";
        const bool speech = isSpeechIndex(label);
        // Only the first character of the mark is tested. A mark beginning with 'Q' turns speech
        // and %ALcons values red.
        const bool questionable = !mark.empty() && mark[0] == 'Q';

        cell(row, 0).text = label;
        const int first = row;
        ++row;
        for (int j = 1; j <= values.rows(); ++j) {
            // MTF values start one row below the label row, which holds "MTF" alone; other
            // parameters put their first value row on the label row. For example, an MTF label at
            // grid row 5 places value row j = 1 at row 6.
            const int g = mtf ? first + j : first + j - 1;
            if (g >= m_nRows)
                break;
            if (mtf && pars.rows() >= 4 && pars(4, i).numel() >= j)
                cell(g, 0).text = format("%4.2f Hz", pars(4, i)(j));
            // Moves row to just past the last grid row written, so the next parameter starts
            // there.
            row = std::max(row, g + 1);
            for (int k = 1; k <= values.cols() && k < m_nCols; ++k) {
                const double v = values(j, k);
                Cell& c = cell(g, k);
                // A NaN leaves the cell blank and left-aligned, and it neither records a decay
                // range nor sets a colour.
                if (std::isnan(v))
                    continue;
                c.rightAligned = true;
                if (std::isinf(v)) {
                    c.text = "Inf";
                    continue;
                }
                // Only the first edr row is kept. Parameters that come before edr see NaN here, so
                // the plain-colour branch below turns them red.
                if (label == "edr[dB]" && j == 1 && k < static_cast<int>(decayRange.size()))
                    decayRange[k] = v;
                // A band frequency of exactly 0 is shown as "All".
                c.text = label == "F[Hz]" && v == 0 ? std::string("All") : formatValue(v, decimals);
                if (speech) {
                    // The rating stands beside the index; a band at the grid's edge has no room for it.
                    if (k + 1 < m_nCols)
                        cell(g, k + 1) = Cell{"   Rating:", kSilver, false};
                    if (k + 2 < m_nCols)
                        cell(g, k + 2) = Cell{Rating(v), kNone, false};
                }
                if (label == "F[Hz]")
                    c.colour = kNone;
                else if (label == "edr[dB]" || label == "snr[dB]" || label == "corr")
                    c.colour = kBlue;
                else if (speech || label == "%ALcons")
                    c.colour = questionable ? kRed : kGreen;
                else
                    c.colour = std::isnan(range(k)) ? kRed : kGreen;

                // Speech indices other than RASTI, and %ALcons, need every band from 2 to 7 at or
                // above the limit. RASTI needs bands 4 and 6, and other parameters check only
                // their own band. For example, a limit of 35 with range(4) = 30 makes RASTI red. A
                // band with no range never fails.
                bool reliable = true;
                if (speech && label != "RASTI") {
                    for (int b = 2; b <= 7; ++b)
                        reliable = reliable && !belowLimit(limit, range(b));
                } else if (label == "%ALcons") {
                    for (int b = 2; b <= 7; ++b)
                        reliable = reliable && !belowLimit(limit, range(b));
                } else if (label == "RASTI") {
                    reliable = !belowLimit(limit, range(4)) && !belowLimit(limit, range(6));
                } else {
                    reliable = !belowLimit(limit, range(k));
                }
                if (!reliable && label != "corr" && label != "F[Hz]")
                    c.colour = kRed;
            }
        }
    }

    // The distance closes the table.
    if (m_nRows > 0 && m_nCols > 1) {
        // Overwrites columns 0 and 1 of the last grid row with the distance label and its first
        // value.
        Cell& labelCell = cell(m_nRows - 1, 0);
        labelCell.text = mlib::Mstr(pars(1, 1));
        const M<double>& distance = pars(2, 1);
        Cell& c = cell(m_nRows - 1, 1);
        c.rightAligned = true;
        const double d = distance.isempty() ? std::nan("") : distance(1);
        // An empty or NaN distance shows "-" and stays uncoloured; only a finite distance is
        // green.
        if (std::isnan(d))
            c.text = "-";
        else if (std::isinf(d))
            c.text = "Inf";
        else {
            c.text = format("%4.1f", d);
            c.colour = kGreen;
        }
    }
}

std::string RoomAcResultsTable::Text(int row1, int col1, int row2, int col2, bool forPrinting) const
{
    // Copying needs at least one value row and one value column besides the band row and the label
    // column.
    if (m_nRows < 2 || m_nCols < 2)
        return std::string();
    bool labels = forPrinting;
    // A single-cell selection copies the whole table: the corners are replaced and the labels are
    // forced on.
    if (row1 == row2 && col1 == col2) {
        row1 = 1;
        col1 = 1;
        row2 = m_nRows - 1;
        col2 = m_nCols - 1;
        labels = true;
    }
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    // Row 0 and column 0 hold the band row and the labels, so clipping to 1 keeps the rectangle to
    // values. The band row returns only as the header line when labels are on.
    row1 = std::max(row1, 1);
    col1 = std::max(col1, 1);
    row2 = std::min(row2, m_nRows - 1);
    col2 = std::min(col2, m_nCols - 1);

    std::string out;
    auto line = [&](int r, bool withLabel) {
        std::string text = withLabel ? At(r, 0).text : std::string();
        for (int k = col1; k <= col2; ++k) {
            // Without labels the line starts with the first value and tabs only separate values.
            // With labels the label starts the line and a tab precedes every value.
            if (withLabel || k > col1)
                text += "\t";
            text += At(r, k).text;
        }
        out += text + "\n";
    };
    if (labels) {
        out += m_name + "\n";
        line(0, true);
    }
    for (int r = row1; r <= row2; ++r)
        line(r, labels);
    return out;
}

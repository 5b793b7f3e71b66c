#pragma once
// The room-acoustic result table as the results window shows it: one grid row per row of each
// parameter's values (the band row on top, the labels in column 0, the distance last), each
// value formatted with its parameter's decimals, speech indices rated in words, and every cell
// coloured by what it is and whether the decay range was large enough to trust it. Kept apart
// from the window so that the text a copy or a print takes is the same everywhere.
#include <string>
#include <vector>

#include "mlib/M.h"

class RoomAcResultsTable {
public:
    enum Colour : int { kNone = 0, kGreen, kRed, kBlue, kSilver };
    struct Cell {
        std::string text;
        int colour = kNone;
        bool rightAligned = false;
    };

    // The result table (row 1 labels, row 2 values, row 3 [decimals, limit], row 4 the
    // modulation frequencies of "MTF" or the speech quality marks; column 1 the distance,
    // column 2 the bands) and the measurement's name (at most 1000 characters are kept).
    // Builds the grid at once; a table without its two basic columns gives an empty grid.
    void SetResults(const mlib::M<mlib::M<double>>& pars, const std::string& name);

    int Rows() const { return m_nRows; }
    int Cols() const { return m_nCols; }
    const Cell& At(int row, int col) const;
    const std::string& Name() const { return m_name; }
    // The window's caption.
    std::string Caption() const;

    // The text a copy or a print takes: with a single cell (row1 == row2 and col1 == col2) the
    // whole table with the name and labels; otherwise the rectangle (corners in any order,
    // clipped to the value cells), with the name and labels only when `forPrinting`. Lines are
    // tab-separated and end in "\n".
    std::string Text(int row1, int col1, int row2, int col2, bool forPrinting) const;
    // The font size a print of columns col1..col2 takes: smaller as the table widens.
    static int PrintPointSize(int col1, int col2);
    // The document name of a print: the file-name part of the measurement's name.
    std::string DocumentName() const;

    // "Bad", "Poor", "Fair", "Good" or "Excellent" for a speech transmission index; the value is
    // judged as stored in single precision, so 0.45 (just below in single precision) is "Poor".
    static const char* Rating(double value);

private:
    Cell& cell(int row, int col);
    void fill(const mlib::M<mlib::M<double>>& pars);

    std::string m_name;
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<Cell> m_cells;
};

#pragma once
// The colours, pen widths and line styles a plot window's curves take: twenty rows (curves 1..16,
// the time-window start, end and shape lines, the frequency-resolution marker) and eight slot
// counters that hand out rows 1..wrap in turn, one counter per plot of the window.
#include <array>

class CCurveStyleTable {
public:
    enum : int { kRows = 20, kSlots = 8, kMaxWrap = 16 };
    enum LineStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

    CCurveStyleTable();
    virtual ~CCurveStyleTable() = default;
    CCurveStyleTable(const CCurveStyleTable&) = default;
    CCurveStyleTable& operator=(const CCurveStyleTable&) = default;

    // A combined code joins width and style as the style lists of the dialog order them:
    // code = (width - 1) * 5 + style, 0..49.
    int SetStyle(int row, int colour, int code);
    int GetStyle(int row, int& colour, int& width, int& style) const;
    int GetStyleCode(int row, int& colour, int& code) const;

    // The style of the row slot `slot` stands on; -1 for a slot above 7, 0 when its counter
    // points at no row.
    int GetSlotStyle(int slot, int& colour, int& width, int& style) const;
    // Moves the slot to the next row, back to row 1 after the wrap index; the new counter.
    int NextSlotStyle(int slot);
    int SetSlotCounter(int slot, int n);
    int GetSlotCounter(int slot) const;

    void SetUseDefault(int flag) { m_useDefault = flag; }
    // The stored flag is kept for the file, but the table always serves its own rows.
    bool UseDefault() const { return false; }
    int SetWrapIndex(int n);
    int GetWrapIndex() const { return m_wrapIndex; }
    void SetPlotSelection(int n) { m_plotSelection = n; }
    int GetPlotSelection() const { return m_plotSelection; }

    friend void CopyCurveStyles(const CCurveStyleTable& source, int unused, CCurveStyleTable& destination);

private:
    std::array<int, kSlots> m_counter{};
    int m_useDefault = 0;
    // Until a setup or the dialog sets it, all sixteen curve rows are used before repeating.
    int m_wrapIndex = kMaxWrap;
    int m_plotSelection = 0;
    std::array<int, kRows> m_style{};
    std::array<int, kRows> m_width{};
    std::array<int, kRows> m_colour{};
};

// "Apply color changes to all windows": colours and widths go over, the destination keeps its
// line styles, counters and options.
void CopyCurveStyles(const CCurveStyleTable& source, int unused, CCurveStyleTable& destination);

/*
 * Stores per-row colours, widths and styles, and per-slot counters, in fixed arrays. Every
 * accessor checks its index first and reports a bad one through its return value instead of
 * touching the arrays. Slot counters are 1-based row numbers, so a slot serves row counter - 1.
 */
#include "plot/CCurveStyleTable.h"

#include <cstddef>

using std::size_t;

namespace {
bool validRow(int row) { return row >= 0 && row < CCurveStyleTable::kRows; }
}  // namespace

CCurveStyleTable::CCurveStyleTable()
{
    // Counters start at 1, so each slot first serves row 0. Widths start at 1, while colours and
    // styles start at 0.
    m_counter.fill(1);
    m_width.fill(1);
}

int CCurveStyleTable::SetStyle(int row, int colour, int code)
{
    if (!validRow(row))
        return 0;
    const auto r = static_cast<size_t>(row);
    m_colour[r] = colour;
    // Integer division and remainder as C does them: code -1 (never chosen) gives width 1 and
    // style -1, which the pens draw as solid.
    m_width[r] = code / 5 + 1;
    // For example, code 12 gives width 3 and style 2, and GetStyleCode turns that back into 3*5 +
    // 2 - 5 = 12.
    m_style[r] = code % 5;
    return 1;
}

int CCurveStyleTable::GetStyle(int row, int& colour, int& width, int& style) const
{
    if (!validRow(row))
        return 0;
    const auto r = static_cast<size_t>(row);
    colour = m_colour[r];
    width = m_width[r];
    style = m_style[r];
    return 1;
}

int CCurveStyleTable::GetStyleCode(int row, int& colour, int& code) const
{
    int width = 0, style = 0;
    if (!GetStyle(row, colour, width, style))
        return 0;
    code = width * 5 + style - 5;
    return 1;
}

int CCurveStyleTable::GetSlotStyle(int slot, int& colour, int& width, int& style) const
{
    if (slot < 0 || slot >= kSlots)
        return -1;
    // A counter of 0 asks for row -1, which GetStyle rejects with 0.
    return GetStyle(m_counter[static_cast<size_t>(slot)] - 1, colour, width, style);
}

int CCurveStyleTable::NextSlotStyle(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return -1;
    int& c = m_counter[static_cast<size_t>(slot)];
    ++c;
    // With a wrap index of 16, a counter at 16 becomes 17 and then drops back to 1.
    if (c > m_wrapIndex)
        c = 1;
    return c;
}

int CCurveStyleTable::SetSlotCounter(int slot, int n)
{
    if (n < 0)
        n = 1;
    // n is limited before the slot is checked. For example, 20 becomes 4 and 16 stays 16. A zero
    // is kept, which leaves the slot pointing at no row.
    if (n > kMaxWrap)
        n %= kMaxWrap;
    if (slot < 0 || slot >= kSlots)
        return -1;
    m_counter[static_cast<size_t>(slot)] = n;
    return 1;
}

int CCurveStyleTable::GetSlotCounter(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_counter[static_cast<size_t>(slot)] : -1;
}

int CCurveStyleTable::SetWrapIndex(int n)
{
    if (n < 1 || n > kMaxWrap)
        return 0;
    m_wrapIndex = n;
    return 1;
}

void CopyCurveStyles(const CCurveStyleTable& source, int, CCurveStyleTable& destination)
{
    destination.m_colour = source.m_colour;
    destination.m_width = source.m_width;
}

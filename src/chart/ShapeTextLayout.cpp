#include "chart/ShapeTextLayout.h"

#include <algorithm>
#include <cstddef>

bool ShapeTextLayout::Placed::Intersects(const Placed& o) const
{
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

ShapeTextLayout::Placed ShapeTextLayout::FirstFree(const std::vector<Placed>& placed, const Box& b, bool left,
                                                   double x)
{
    Placed p;
    p.left = left;
    p.x = x;
    p.width = b.width;
    p.height = b.height;
    // The first free place at or below the wanted one: candidates are the wanted top and the place
    // just under each box already there.
    const double wanted = b.top + b.offset;
    std::vector<double> tops{wanted};
    for (const Placed& q : placed)
        if (q.y + q.height + kStackGap > wanted)
            tops.push_back(q.y + q.height + kStackGap);
    std::sort(tops.begin(), tops.end());
    for (double y : tops) {
        p.y = y;
        if (std::none_of(placed.begin(), placed.end(), [&](const Placed& q) { return p.Intersects(q); }))
            break;
    }
    return p;
}

std::vector<ShapeTextLayout::Placed> ShapeTextLayout::Place(const std::vector<Box>& boxes, double areaLeft,
                                                            double areaRight, double areaBottom,
                                                            const std::vector<Placed>& taken)
{
    std::vector<Placed> placed = taken;
    placed.reserve(taken.size() + boxes.size());
    for (const Box& b : boxes) {
        const auto xOn = [&](bool left) { return left ? b.lineLeft - kGap - b.width : b.lineRight + kGap; };
        const auto fits = [&](bool left) {
            const double x = xOn(left);
            return x >= areaLeft && x + b.width <= areaRight;
        };
        // A box cut off by the plot's edge says less than one on the line's other side.
        bool left = b.left;
        if (!fits(left) && fits(!left))
            left = !left;
        Placed p = FirstFree(placed, b, left, xOn(left));
        // Where the boxes on that side would stack past the plot's bottom, the line's other side
        // may have room higher up.
        if (p.y + p.height > areaBottom && fits(!left)) {
            const Placed other = FirstFree(placed, b, !left, xOn(!left));
            if (other.y < p.y)
                p = other;
        }
        placed.push_back(p);
    }
    placed.erase(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(taken.size()));
    return placed;
}

#pragma once
// Where the text boxes beside shape series go (the time window's lines carry their limits this
// way). Each box stands on its line's preferred side, at the line's top plus its own offset; a box
// that would leave the plot area on that side goes to the other side when it fits there, and a box
// that would cover one placed before it moves down to the first place free of all of them (or to
// the line's other side, when the stack would pass the plot's bottom and that side has room higher
// up). Pixels, y growing downwards; the boxes are placed in the order given.
#include <vector>

class ShapeTextLayout {
public:
    struct Box {
        double lineLeft = 0, lineRight = 0;   // the line's (shape's) left and right edge
        double top = 0;                       // the shape's top
        double offset = 0;                    // how far below the top the box would start
        double width = 0, height = 0;
        bool left = false;                    // preferred side: left of the line
    };
    struct Placed {
        bool left = false;
        double x = 0, y = 0, width = 0, height = 0;   // the box's top left corner and size
        bool Intersects(const Placed& o) const;
    };

    // Space between a line and its box, and between boxes stacked one under the other.
    static constexpr double kGap = 3.0;
    static constexpr double kStackGap = 2.0;

    // taken: what already stands on the plot (a legend inside it) and is not to be covered.
    static std::vector<Placed> Place(const std::vector<Box>& boxes, double areaLeft, double areaRight,
                                     double areaBottom, const std::vector<Placed>& taken = {});

private:
    static Placed FirstFree(const std::vector<Placed>& placed, const Box& b, bool left, double x);
};

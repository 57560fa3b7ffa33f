#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavik {

enum class GraphPen { White, Green };

// One straight line of the step graph, from (x0, y0) up to but not including
// (x1, y1), the way a pen moving from point to point leaves it: the next
// segment starts on the pixel this one leaves out. Every segment is
// horizontal (a step) or vertical (a joint between two steps).
struct GraphSegment {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    GraphPen pen = GraphPen::White;
    bool operator==(const GraphSegment&) const = default;
};

struct GraphLayout {
    std::uint32_t min = 0;
    std::uint32_t max = 0;
    std::uint32_t range = 1;  // max - min, or 1 when every value is the same
    // In drawing order: step 0, then joint and step for each later value.
    // Segments of length 0 draw nothing and are left out.
    std::vector<GraphSegment> segments;
};

// The step line of `values` in a width x height client area: value i spans
// x from i*W/N to (i+1)*W/N; the largest value lies on line 0, the smallest on
// line H-1. The step of `selectedColumn` is green, the rest and every joint
// white. Fewer than 2 values, or an area too small to hold a line (width or
// height below 2), give no segments.
GraphLayout LayOutGraph(std::span<const std::uint32_t> values, int selectedColumn, int width,
                        int height);

}  // namespace tavik

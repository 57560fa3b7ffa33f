/*
 * Lays out a row of values as a step line: each value becomes a horizontal step over its share of
 * the width, joined to the previous step by a vertical segment. The minimum, maximum and range are
 * filled in even when the area is too small to draw in, so they can still be shown.
 */
#include "results/result_graph.h"

#include <algorithm>

namespace tavik {

namespace {

// Drops zero-length segments, such as the joint between two equal values or a step of width 0 when
// there are more values than pixels.
void AddSegment(std::vector<GraphSegment>& segments, const GraphSegment& segment) {
    if (segment.x0 != segment.x1 || segment.y0 != segment.y1) segments.push_back(segment);
}

}  // namespace

GraphLayout LayOutGraph(std::span<const std::uint32_t> values, int selectedColumn, int width,
                        int height) {
    GraphLayout layout;
    if (values.size() < 2) return layout;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    layout.min = *low;
    layout.max = *high;
    // A range of 1 for equal values keeps the division below defined and puts every step on the
    // bottom line.
    layout.range = layout.max == layout.min ? 1 : layout.max - layout.min;
    if (width < 2 || height < 2) return layout;

    // 64 bits throughout: (v - min) * (H - 1) overflows 32 bits for full-range
    // words, and i * W may too for long rows in a wide window.
    const std::int64_t n = static_cast<std::int64_t>(values.size());
    const std::int64_t w = width;
    const std::uint64_t bottom = static_cast<std::uint64_t>(height - 1);
    int previousX = 0;
    int previousY = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const int x0 = static_cast<int>(i * w / n);
        const int x1 = static_cast<int>((i + 1) * w / n);
        const std::uint64_t above = static_cast<std::uint64_t>(values[i] - layout.min);
        // With H = 101, min 10 and max 30, the value 20 gives above = 10 and y = 100 - 10 * 100 /
        // 20 = 50, the middle line.
        const int y = static_cast<int>(bottom - above * bottom / layout.range);
        if (i > 0) AddSegment(layout.segments, {previousX, previousY, x0, y, GraphPen::White});
        const GraphPen pen = i == selectedColumn ? GraphPen::Green : GraphPen::White;
        AddSegment(layout.segments, {x0, y, x1, y, pen});
        previousX = x1;
        previousY = y;
    }
    return layout;
}

}  // namespace tavik

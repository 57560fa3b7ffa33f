// The step line of the graph view: where each step and joint lies, which pen
// draws it, and the windows too small to hold a line.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "results/result_graph.h"

namespace tavik {

// Failures name the segments rather than dump their bytes.
void PrintTo(const GraphSegment& s, std::ostream* out) {
    *out << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ")"
         << (s.pen == GraphPen::Green ? " green" : " white");
}

namespace {

constexpr GraphPen W = GraphPen::White;
constexpr GraphPen G = GraphPen::Green;

struct GraphCase {
    std::string name;
    std::vector<std::uint32_t> values;
    int selected;
    int width;
    int height;
    std::uint32_t min;
    std::uint32_t max;
    std::uint32_t range;
    std::vector<GraphSegment> segments;
};
// The case's name stands for it in test listings (not its raw bytes).
void PrintTo(const GraphCase& c, std::ostream* out) {
    *out << c.name;
}

class GraphLayoutTest : public ::testing::TestWithParam<GraphCase> {};

TEST_P(GraphLayoutTest, SegmentsInDrawingOrder) {
    const GraphCase& c = GetParam();
    const GraphLayout layout = LayOutGraph(c.values, c.selected, c.width, c.height);
    EXPECT_EQ(layout.min, c.min);
    EXPECT_EQ(layout.max, c.max);
    EXPECT_EQ(layout.range, c.range);
    EXPECT_EQ(layout.segments, c.segments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphLayoutTest,
    ::testing::Values(
        // A list of one value per line: nothing to plot.
        GraphCase{"OneValue", {7}, 0, 300, 200, 0, 0, 1, {}},
        GraphCase{"NoValues", {}, 0, 300, 200, 0, 0, 1, {}},
        // Equal values: range 1 rather than a division by 0, all on the bottom line.
        GraphCase{"AllEqual",
                  {5, 5, 5},
                  1,
                  300,
                  200,
                  5,
                  5,
                  1,
                  {{0, 199, 100, 199, W}, {100, 199, 200, 199, G}, {200, 199, 300, 199, W}}},
        // The full unsigned range: (v - min) * (H - 1) needs more than 32 bits,
        // and FFFFFFFF is the largest value, not -1.
        GraphCase{"FullRangeWords",
                  {0, 0xFFFFFFFFu},
                  0,
                  300,
                  200,
                  0,
                  0xFFFFFFFFu,
                  0xFFFFFFFFu,
                  {{0, 199, 150, 199, G}, {150, 199, 150, 0, W}, {150, 0, 300, 0, W}}},
        // Three steps in 300 pixels; the joints stay white beside a green step.
        GraphCase{"ThreeSteps",
                  {1, 3, 2},
                  1,
                  300,
                  201,
                  1,
                  3,
                  2,
                  {{0, 200, 100, 200, W},
                   {100, 200, 100, 0, W},
                   {100, 0, 200, 0, G},
                   {200, 0, 200, 100, W},
                   {200, 100, 300, 100, W}}},
        // y rounds down: (H-1) * (v-min) / range = 99 * 1 / 2 = 49, so line 99 - 49.
        GraphCase{"IntegerDivision",
                  {10, 11, 12},
                  -1,
                  7,
                  100,
                  10,
                  12,
                  2,
                  {{0, 99, 2, 99, W},
                   {2, 99, 2, 50, W},
                   {2, 50, 4, 50, W},
                   {4, 50, 4, 0, W},
                   {4, 0, 7, 0, W}}},
        // Narrower than the number of values: empty steps are left out, the
        // joints still climb.
        GraphCase{"MoreValuesThanPixels",
                  {0, 1, 2},
                  0,
                  2,
                  3,
                  0,
                  2,
                  2,
                  {{0, 2, 0, 1, W}, {0, 1, 1, 1, W}, {1, 1, 1, 0, W}, {1, 0, 2, 0, W}}},
        // Too small to hold a line: nothing, and no division by 0.
        GraphCase{"ZeroWidth", {0, 9}, 0, 0, 200, 0, 9, 9, {}},
        GraphCase{"OnePixelWide", {0, 9}, 0, 1, 200, 0, 9, 9, {}},
        GraphCase{"ZeroHeight", {0, 9}, 0, 300, 0, 0, 9, 9, {}},
        GraphCase{"OnePixelHigh", {0, 9}, 0, 300, 1, 0, 9, 9, {}},
        GraphCase{"Negative", {0, 9}, 0, -5, -5, 0, 9, 9, {}},
        // The smallest window that holds a line.
        GraphCase{"TwoByTwo",
                  {0, 9},
                  1,
                  2,
                  2,
                  0,
                  9,
                  9,
                  {{0, 1, 1, 1, W}, {1, 1, 1, 0, W}, {1, 0, 2, 0, G}}}),
    [](const ::testing::TestParamInfo<GraphCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavik

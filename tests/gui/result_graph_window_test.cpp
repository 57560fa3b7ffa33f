// The graph window as the result editor drives it: the step line painted on
// black, the data it keeps for itself, its close box, and its place in the
// settings file.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <QImage>
#include <QTest>

#include "results/gui/result_graph_window.h"
#include "support/profile_file.h"

namespace tavik::gui {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGreen = qRgb(0, 255, 0);

struct GraphWindowTest : ::testing::Test {
    test::ProfileFile settings;
    int closedReports = 0;
    std::unique_ptr<CResultGraph> graph;

    GraphWindowTest() {
        graph = std::make_unique<CResultGraph>(settings.profile, [this] { ++closedReports; });
    }

    // The client area as painted, at a chosen size.
    QImage Painted(int width, int height) {
        graph->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
        graph->resize(width, height);
        return graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

std::set<QRgb> Colours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

// Values 1, 3, 2 in 300 x 200: steps on lines 199, 0 and 100 spanning
// 0-100, 100-200, 200-300; the middle one selected.
TEST_F(GraphWindowTest, StepLineInWhiteWithTheSelectedStepInGreenOnBlack) {
    EXPECT_EQ(graph->windowTitle(), QStringLiteral("Graphic View "));
    EXPECT_TRUE(graph->isWindow());
    graph->SetGraphData(std::vector<std::uint32_t>{1, 3, 2}, 1);
    const QImage image = Painted(300, 200);
    ASSERT_EQ(image.size(), QSize(300, 200));

    const std::vector<std::tuple<int, int, QRgb, const char*>> pixels = {
        {0, 199, kWhite, "first step starts at the left edge"},
        {99, 199, kWhite, "first step ends before x 100"},
        {100, 198, kWhite, "joint up from the first step"},
        {100, 1, kWhite, "joint reaches the second step"},
        {100, 0, kGreen, "selected step starts on the joint's end"},
        {199, 0, kGreen, "selected step ends before x 200"},
        {200, 0, kWhite, "the next joint is white"},
        {200, 99, kWhite, "joint down to the third step"},
        {200, 100, kWhite, "third step"},
        {299, 100, kWhite, "third step reaches the right edge"},
        {150, 100, kBlack, "background"},
        {50, 198, kBlack, "one pixel above the first step"},
        {250, 101, kBlack, "one pixel below the third step"},
    };
    for (const auto& [x, y, colour, what] : pixels)
        EXPECT_EQ(image.pixel(x, y) | 0xFF000000u, colour) << what << " at " << x << "," << y;
    EXPECT_EQ(Colours(image), (std::set<QRgb>{kBlack, kWhite, kGreen}));
}

// The window draws what it was given, even after the caller's row is gone.
TEST_F(GraphWindowTest, PaintsFromItsOwnCopyOfTheValues) {
    auto row =
        std::make_unique<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0, 0xFFFFFFFFu});
    graph->SetGraphData(*row, 0);
    std::fill(row->begin(), row->end(), 7u);
    row.reset();
    const QImage image = Painted(300, 200);
    EXPECT_EQ(image.pixel(10, 199) | 0xFF000000u, kGreen) << "0 on the bottom line, selected";
    EXPECT_EQ(image.pixel(200, 0) | 0xFF000000u, kWhite) << "FFFFFFFF on the top line";
    EXPECT_EQ(graph->values(), (std::vector<std::uint32_t>{0, 0xFFFFFFFFu}));
}

TEST_F(GraphWindowTest, NothingDrawnWithoutDataOneValueOrNoRoom) {
    graph->SetGraphData(std::vector<std::uint32_t>{1, 2, 3}, 0);
    graph->ClearGraphData();
    EXPECT_EQ(Colours(Painted(300, 200)), std::set<QRgb>{kBlack}) << "cleared";

    graph->SetGraphData(std::vector<std::uint32_t>{42}, 0);
    EXPECT_EQ(Colours(Painted(300, 200)), std::set<QRgb>{kBlack}) << "one value";

    graph->SetGraphData(std::vector<std::uint32_t>{1, 2, 3}, 0);
    const QImage thin = Painted(1, 50);
    ASSERT_EQ(thin.width(), 1);
    EXPECT_EQ(Colours(thin), std::set<QRgb>{kBlack}) << "one pixel wide";
}

// The close box reports to the result editor, which hides the window; the
// window itself stays, data and all.
TEST_F(GraphWindowTest, CloseBoxReportsAndKeepsTheWindow) {
    graph->SetGraphData(std::vector<std::uint32_t>{1, 2}, 1);
    graph->show();
    EXPECT_FALSE(graph->close());
    EXPECT_EQ(closedReports, 1);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->values(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(graph->testAttribute(Qt::WA_DeleteOnClose));
}

TEST(GraphWindowSettings, PlaceAndSizeReadAndKeptInTheNormalStateOnly) {
    test::ProfileFile settings;
    settings.Write("[Graph]\nWindowX=40\nWindowY=30\nWindowCX=320\nWindowCY=180\n");
    {
        CResultGraph graph(settings.profile, [] {});
        EXPECT_EQ(graph.pos(), QPoint(40, 30));
        EXPECT_EQ(graph.size(), QSize(320, 180));
        graph.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
        ASSERT_NE(graph.frameGeometry().size(), graph.size()) << "this screen draws frames";
        // The frame's corner and the client's size are kept: the window must
        // not grow by its frame from run to run.
        graph.SaveSettings();
        EXPECT_EQ(settings.Saved(),
                  "[Graph]\nWindowX=40\nWindowY=30\nWindowCX=320\nWindowCY=180\n");

        graph.move(60, 70);
        graph.resize(250, 150);
        graph.SaveSettings();
        EXPECT_EQ(settings.Saved(),
                  "[Graph]\nWindowX=60\nWindowY=70\nWindowCX=250\nWindowCY=150\n");

        graph.showMaximized();
        graph.SaveSettings();
        EXPECT_EQ(settings.profile.getInt("Graph", "WindowCX", 0), 250)
            << "a maximised window leaves the normal place alone";
    }
}

TEST(GraphWindowSettings, DefaultsWhenTheSectionIsMissing) {
    test::ProfileFile settings;
    settings.Write("[Main]\nDir=/\n");
    CResultGraph graph(settings.profile, [] {});
    EXPECT_EQ(graph.pos(), QPoint(0, 0));
    EXPECT_EQ(graph.size(), QSize(300, 200));
    graph.SaveSettings();  // never shown: the defaults go back as they were
    EXPECT_EQ(settings.Saved(),
              "[Main]\nDir=/\n\n[Graph]\nWindowX=0\nWindowY=0\nWindowCX=300\nWindowCY=200\n");
}

}  // namespace
}  // namespace tavik::gui

/*
 * Draws the graph window for the result editor's cursor line. It keeps its own copy of the values
 * and the selected column. On each paint, LayOutGraph lays them out as segments for the current
 * size, and each segment is filled as a one-pixel-wide rectangle. The window's place and size are
 * read from and saved to the "Graph" profile section.
 */
#include "results/gui/result_graph_window.h"

#include <QCloseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gui_common/stored_place.h"
#include "results/result_graph.h"

namespace tavik::gui {

namespace {

constexpr const char* kGraphSection = "Graph";

// The pixels a segment covers: its start up to, not including, its end.
QRect SegmentPixels(const GraphSegment& s) {
    // A horizontal segment covers its start but not its end in either direction. From x0 = 10 to
    // x1 = 4 it gives left 5 and width 6, pixels 5..10. From 4 to 10 it gives left 4 and width 6,
    // pixels 4..9. Vertical segments follow the same rule.
    if (s.y0 == s.y1) return QRect(std::min(s.x0, s.x1 + 1), s.y0, std::abs(s.x1 - s.x0), 1);
    const int top = s.y1 > s.y0 ? s.y0 : s.y1 + 1;
    return QRect(s.x0, top, 1, std::abs(s.y1 - s.y0));
}

}  // namespace

CResultGraph::CResultGraph(Profile& profile, std::function<void()> onClosed, QWidget* parent)
    : QWidget(parent, Qt::Window), profile_(profile), onClosed_(std::move(onClosed)) {
    setWindowTitle(QStringLiteral("Graphic View "));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    // Without stored values the window is 300 by 200 at (0, 0).
    resize(StoredSize(profile_, kGraphSection, "WindowCX", 300),
           StoredSize(profile_, kGraphSection, "WindowCY", 200));
    RestorePlace(*this, StoredPlace(profile_, kGraphSection, "WindowX", "WindowY", QPoint(0, 0)));
}

void CResultGraph::SetGraphData(std::span<const std::uint32_t> values, int selectedColumn) {
    values_.assign(values.begin(), values.end());
    selectedColumn_ = selectedColumn;
    update();
}

void CResultGraph::ClearGraphData() {
    values_.clear();
    selectedColumn_ = 0;
    update();
}

void CResultGraph::SaveSettings() {
    // Minimized, maximized or full-screen sizes are never stored, so the normal place survives.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect place = PlaceToStore(*this);
    profile_.writeInt(kGraphSection, "WindowX", place.x());
    profile_.writeInt(kGraphSection, "WindowY", place.y());
    profile_.writeInt(kGraphSection, "WindowCX", place.width());
    profile_.writeInt(kGraphSection, "WindowCY", place.height());
}

void CResultGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const GraphLayout layout = LayOutGraph(values_, selectedColumn_, width(), height());
    for (const GraphSegment& segment : layout.segments)
        painter.fillRect(SegmentPixels(segment), segment.pen == GraphPen::Green
                                                     ? QColor(0, 255, 0)
                                                     : QColor(255, 255, 255));
}

void CResultGraph::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the widget alive; the callback decides whether it hides.
    event->ignore();
    if (onClosed_) onClosed_();
}

}  // namespace tavik::gui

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

    outerWidth_ = StoredSize(profile_, kGraphSection, "WindowCX", 300);
    outerHeight_ = StoredSize(profile_, kGraphSection, "WindowCY", 200);
    const QPoint stored = StoredPlace(profile_, kGraphSection, "WindowX", "WindowY", QPoint(0, 0));
    move(ReachableWindowPlace(stored, QSize(outerWidth_, outerHeight_)));
    resize(std::max(outerWidth_, 1), std::max(outerHeight_, 1));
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
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect frame = frameGeometry();
    profile_.writeInt(kGraphSection, "WindowX", frame.x());
    profile_.writeInt(kGraphSection, "WindowY", frame.y());
    // Never shown, it has no frame yet: the size read is still the one to keep.
    profile_.writeInt(kGraphSection, "WindowCX", everShown_ ? frame.width() : outerWidth_);
    profile_.writeInt(kGraphSection, "WindowCY", everShown_ ? frame.height() : outerHeight_);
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
    event->ignore();
    if (onClosed_) onClosed_();
}

void CResultGraph::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    everShown_ = true;
    FitOuterSize();
}

void CResultGraph::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FitOuterSize();
}

// Once the frame is known, the client shrinks so the outer size is the one
// kept; without it the window would grow by its frame on every run.
void CResultGraph::FitOuterSize() {
    if (!frameFitPending_ || !isVisible()) return;
    const int extraWidth = frameGeometry().width() - width();
    const int extraHeight = frameGeometry().height() - height();
    if (extraWidth == 0 && extraHeight == 0) return;
    frameFitPending_ = false;
    // Resized by then: that size is the one wanted.
    if (size() != QSize(std::max(outerWidth_, 1), std::max(outerHeight_, 1))) return;
    resize(std::max(outerWidth_ - extraWidth, 1), std::max(outerHeight_ - extraHeight, 1));
}

}  // namespace tavik::gui

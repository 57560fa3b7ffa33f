/*
 * Paints a colour sample inside a group box. Show records the group's background, taken from its
 * first item, and for a text item that item's colour and preview text, then schedules a repaint.
 * paintEvent lets the group box draw its frame and title, fills SampleArea with the background,
 * and draws the text clipped to that area in the default display font.
 */
#include "display/gui/color_preview.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "display/gui/color_convert.h"
#include "display/gui/display_font.h"

namespace tavik::gui {

namespace {

constexpr int kFrameInset = 2;  // keeps the fill off the box's frame line
constexpr int kTextX = 8;       // text offset from the area's top left corner
constexpr int kTextY = 4;

}  // namespace

ColorPreview::ColorPreview(QWidget* parent) : QGroupBox(QStringLiteral("Preview"), parent) {}

void ColorPreview::Show(const ColorGroup& group, int item) {
    // An empty group shows white.
    background_ = group.items.empty() ? 0xFFFFFF : group.items.front().color;
    // kBackgroundItem or an index past the group's items clears the text, so only the fill is
    // painted.
    if (item > kBackgroundItem && static_cast<std::size_t>(item) < group.items.size()) {
        const ColorItem& chosen = group.items[static_cast<std::size_t>(item)];
        textColor_ = chosen.color;
        text_ = QString::fromStdString(chosen.preview);
    } else {
        text_.clear();
    }
    update();
}

QRect ColorPreview::SampleArea() const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect contents =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    return contents.adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
}

void ColorPreview::paintEvent(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
    QPainter painter(this);
    const QRect area = SampleArea();
    painter.fillRect(area, ToQColor(background_));
    if (text_.isEmpty()) return;
    // The clip keeps long preview text from spilling onto the frame.
    painter.setClipRect(area);
    painter.setFont(DefaultDisplayFont());
    painter.setPen(ToQColor(textColor_));
    painter.drawText(area.adjusted(kTextX, kTextY, 0, 0), Qt::AlignLeft | Qt::AlignTop, text_);
}

}  // namespace tavik::gui

/*
 * Shows one slot's last reading in a top-level widget and scrolls it from the keyboard. The board
 * calls LayOut, StartTimer and StopTimer, and reads the lines through WatchBoard::Lines at paint
 * time. The timer and the close box only call onTick and onClosed, which ObserveWindows routes
 * back into the board. The font and line height measured by LayOut set how paintEvent places text
 * and how far a key scrolls; the window's top-left corner is kept in the profile per slot.
 */
#include "watch/gui/watch_window.h"

#include <algorithm>
#include <string>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "display/gui/color_convert.h"
#include "display/gui/display_font.h"
#include "gui_common/stored_place.h"

namespace tavik::gui {

namespace {

constexpr int kInitialSize = 200;

// For example, Key("X", 3) gives "WindowX3".
std::string Key(const char* axis, int slot) {
    return std::string("Window") + axis + std::to_string(slot);
}

QFont CurrentDisplayFont(const LogFont& stored) {
    // A stored font that is not usable falls back to the default display font.
    return IsUsableLogFont(stored) ? FontFromLogFont(stored) : DefaultDisplayFont();
}

}  // namespace

CWatch::CWatch(AppContext& context, const WatchBoard& board, int slotIndex, QWidget* owner)
    : QWidget(owner, Qt::Window), context_(context), board_(board), slot_(slotIndex) {
    setWindowTitle(QString::fromUtf8(kWatchInitialCaption));
    setObjectName(QStringLiteral("watch%1").arg(slotIndex + 1));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Showing a window from the editor's menu leaves the keyboard with the editor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    resize(kInitialSize, kInitialSize);
    const Profile& profile = context_.profile;
    // With no stored place, the windows cascade: slot 2 opens at (48, 44).
    RestorePlace(*this, StoredPlace(profile, kWatchSection, Key("X", slot_), Key("Y", slot_),
                                    QPoint(24 * slot_, 22 * slot_)));
    connect(&timer_, &QTimer::timeout, this, &CWatch::TimerFired);
}

void CWatch::LayOut() {
    font_ = CurrentDisplayFont(context_.displayFont);
    const CharCell cell = MeasureCharCell(font_);
    // Clamping to 1 keeps the sizes and scroll steps positive even for a font that measures zero.
    charWidth_ = std::max(cell.width, 1);
    lineHeight_ = std::max(cell.height, 1);
    const WatchWindow& window = board_.window(slot_);
    layout_ = LayoutWatch(window.settings);
    // For example, 40 characters at 8 px give 320 px wide; 30 lines at 16 px give 480 px, cut to
    // kWatchMaxHeightPx if that is smaller.
    resize(layout_.widthChars * charWidth_,
           std::min(layout_.heightLines * lineHeight_, kWatchMaxHeightPx));
    // The new layout can have fewer lines, so the old scroll offset could point past its end.
    scrollY_ = 0;
    setWindowTitle(QString::fromStdString(WatchCaption(slot_, window.settings)));
    update();
}

void CWatch::StartTimer(std::uint32_t periodMs) {
    timer_.start(static_cast<int>(periodMs));
}

void CWatch::StopTimer() {
    timer_.stop();
}

void CWatch::TimerFired() {
    if (onTick) onTick();
}

void CWatch::SavePosition() {
    // Storing a minimized or maximized corner would overwrite the normal position.
    if (isMinimized() || isMaximized()) return;
    const QPoint at = PlaceToStore(*this).topLeft();
    context_.profile.writeInt(kWatchSection, Key("X", slot_), at.x());
    context_.profile.writeInt(kWatchSection, Key("Y", slot_), at.y());
}

void CWatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorTable& colors = context_.colors;
    // WA_OpaquePaintEvent promises that every pixel is painted, so the whole rect is filled first.
    painter.fillRect(rect(), ToQColor(colors.Color(ColorGroupId::Watch, kBackgroundItem)));
    painter.setFont(font_);
    const QColor normal = ToQColor(colors.Color(ColorGroupId::Watch, kUnchangedItem));
    const QColor changed = ToQColor(colors.Color(ColorGroupId::Watch, kChangedItem));
    const int ascent = QFontMetrics(font_).ascent();
    const std::vector<WatchLine> lines = board_.Lines(slot_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = static_cast<int>(i) * lineHeight_ + scrollY_;
        if (top + lineHeight_ <= 0) continue;
        if (top >= height()) break;
        for (const WatchCell& cell : lines[i]) {
            painter.setPen(cell.changed ? changed : normal);
            // Text is drawn on its baseline, one ascent below the line's top.
            painter.drawText(
                cell.column * charWidth_, top + ascent,
                QString::fromUtf8(cell.text.data(), static_cast<int>(cell.text.size())));
        }
    }
}

void CWatch::keyPressEvent(QKeyEvent* event) {
    WatchKey key;
    switch (event->key()) {
        case Qt::Key_Up:
            key = WatchKey::Up;
            break;
        case Qt::Key_Down:
            key = WatchKey::Down;
            break;
        case Qt::Key_PageUp:
            key = WatchKey::PageUp;
            break;
        case Qt::Key_PageDown:
            key = WatchKey::PageDown;
            break;
        case Qt::Key_Home:
            key = WatchKey::Home;
            break;
        case Qt::Key_End:
            key = WatchKey::End;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // Only a scroll that actually moves causes a repaint.
    const int scrolled = WatchScrollAfterKey(scrollY_, key, lineHeight_, layout_);
    if (scrolled != scrollY_) {
        scrollY_ = scrolled;
        update();
    }
}

// The close box only tells the editor, which hides the window.
void CWatch::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window alive; the board hides it through onClosed and stops its
    // timer.
    event->ignore();
    if (onClosed) onClosed();
}

}  // namespace tavik::gui

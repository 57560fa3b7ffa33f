#pragma once

#include <cstdint>
#include <functional>

#include <QFont>
#include <QTimer>
#include <QWidget>

#include "context/app_context.h"
#include "watch/watch_board.h"
#include "watch/watch_layout.h"

namespace tavik::gui {

inline constexpr const char* kWatchInitialCaption = "ｳｫｯﾁ";
inline constexpr const char* kWatchSection = "Watch";

// One observe window: the lines of its slot's last reading in the colours of
// the "ウォッチ" group and the display font, scrolled by whole lines from the
// keyboard. It decides nothing itself: the board says when to lay out, to
// repaint and to run the timer; the close box and the timer only report.
class CWatch final : public QWidget {
    Q_OBJECT
  public:
    CWatch(AppContext& context, const WatchBoard& board, int slotIndex, QWidget* owner);

    int slotIndex() const { return slot_; }

    // Measures the display font, takes the size of the slot's layout (at most
    // kWatchMaxHeightPx tall), scrolls to the top and sets the caption.
    void LayOut();
    void StartTimer(std::uint32_t periodMs);
    void StopTimer();
    // What the timer does when it fires; tests call it in place of waiting.
    void TimerFired();

    bool timerActive() const { return timer_.isActive(); }
    int timerInterval() const { return timer_.interval(); }
    int scrollY() const { return scrollY_; }
    int lineHeight() const { return lineHeight_; }
    int charWidth() const { return charWidth_; }

    // "WindowX%d" / "WindowY%d" of section "Watch": the top-left corner.
    void SavePosition();

    std::function<void()> onClosed;  // the close box
    std::function<void()> onTick;    // the timer

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    const WatchBoard& board_;
    int slot_;
    QTimer timer_;
    QFont font_;
    WatchLayout layout_;
    int charWidth_ = 8;
    int lineHeight_ = 16;
    int scrollY_ = 0;
};

}  // namespace tavik::gui

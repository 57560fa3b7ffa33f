#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QObject>
#include <QPointer>

#include "context/app_context.h"
#include "gui_common/run_modal.h"
#include "watch/gui/watch_window.h"
#include "watch/watch_board.h"

class QWidget;

namespace tavik::gui {

inline constexpr const char* kClearAllObserveWindows = "Clear All Ob. Windows ?";

// The memory editor's eight observe windows and their slots. The editor calls
// the Window menu's commands, asks States() for the update rules, and tells
// when a run starts and ends; the windows refresh themselves only between the
// two. The windows are top-level windows owned by `owner`; destroy this
// object before the owner's children go (a unique_ptr member of the owner
// will do), so the positions are saved.
class ObserveWindows final : public QObject, private WatchHost {
    Q_OBJECT
  public:
    ObserveWindows(AppContext& context, QWidget* owner);
    ~ObserveWindows() override;

    // --- the Window menu ---
    void OpenAll();                  // 32852
    void CloseAll();                 // 32853
    void Toggle(int slot);           // 32844 + slot (0-7); ignored for an undefined slot
    bool DiscardAll();               // 32854: asks first; true when the user said OK
    bool Create(PsxAddress cursor);  // 32842: the Create dialog; true when it ended with OK
    // Undefined / Hidden / Shown per slot, for the update rules.
    WatchWindowStates States() const;

    // --- the editor's notifications ---
    void OnRunStarting();  // before the game is let run
    void OnRunEnded();     // after the run, the console held again
    void Repaint();        // colours or display font changed
    void HideAll();        // the editor closes
    // Whether the editor holds the console: no timer refreshes a window then,
    // also not inside a run whose game has stopped already.
    void FollowHold(std::function<bool()> consoleHeld);

    // A window with stop-on-change saw a change while refreshing: it has
    // stopped and beeped; the editor may end the run.
    std::function<void(int slot)> onStopOnChange;

    // --- the project file and the analysis-clear command ---
    const WatchSlotTable& Slots() const { return board_.Slots(); }
    void ResetSlots();                            // every slot undefined, windows hidden
    void LoadSlots(const WatchSlotTable& table);  // sanitised; every defined window shown

    // "WindowX%d" / "WindowY%d" of section "Watch" (also done on destruction).
    void SavePositions();

    CWatch& window(int slot) { return *windows_[static_cast<std::size_t>(slot)]; }
    const WatchBoard& board() const { return board_; }
    // Runs the Create dialog; tests hand in their own to drive it.
    std::function<int(QDialog&)> runDialog = [](QDialog& dialog) { return RunModal(dialog); };

  private:
    // --- WatchHost ---
    void ShowWindow(int slot, bool show) override;
    void LayOutWindow(int slot) override;
    void RepaintWindow(int slot) override;
    void StartTimer(int slot, std::uint32_t periodMs) override;
    void StopTimer(int slot) override;
    void ChangeStopped(int slot) override;

    CWatch* Window(int slot) const { return windows_[static_cast<std::size_t>(slot)].data(); }

    AppContext& context_;
    QWidget* owner_;
    WatchBoard board_;
    std::array<QPointer<CWatch>, kWatchSlotCount> windows_;
};

}  // namespace tavik::gui

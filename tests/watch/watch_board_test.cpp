// The eight observe windows on the simulated console: the Window menu's
// commands and states, refreshing only during runs, stop-on-change, and what
// a failure does to a window and its timer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/check_in_game.h"
#include "link/link.h"
#include "platform/clock.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/memory_map.h"
#include "sim/simulated_console.h"
#include "watch/watch_board.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

using Log = std::vector<std::string>;

// The windows on the desktop, as a list of what the board asked of them.
class RecordingHost final : public WatchHost {
  public:
    explicit RecordingHost(Log& log) : log_(log) {}
    void ShowWindow(int slot, bool show) override {
        Add(show ? "show" : "hide", slot);
        visible[static_cast<std::size_t>(slot)] = show;
    }
    void LayOutWindow(int slot) override { Add("layout", slot); }
    void RepaintWindow(int slot) override { Add("repaint", slot); }
    void StartTimer(int slot, std::uint32_t periodMs) override {
        Add("start", slot, " " + std::to_string(periodMs));
    }
    void StopTimer(int slot) override { Add("stop", slot); }
    void ChangeStopped(int slot) override { Add("changed", slot); }

    std::array<bool, kWatchSlotCount> visible{};

  private:
    void Add(const char* what, int slot, const std::string& more = {}) {
        log_.push_back(std::string(what) + " " + std::to_string(slot) + more);
    }
    Log& log_;
};

// Boxes and beeps go to the same list, so the order against the timers shows.
class LoggingShell final : public Shell {
  public:
    explicit LoggingShell(Log& log) : log_(log) {}
    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageButtons,
                             MessageIcon) override {
        log_.push_back("box " + text);
        EXPECT_EQ(title, "Tavik");
        if (whileOpen) whileOpen();  // the box's modal loop runs the timers
        return MessageAnswer::Ok;
    }
    void beep() override { log_.push_back("beep"); }
    void beginWaitCursor() override {}
    void endWaitCursor() override {}
    std::optional<std::string> openFileName(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> saveFileName(const FileDialogRequest&) override { return {}; }
    bool escapeDown() override { return false; }

    std::function<void()> whileOpen;

  private:
    Log& log_;
};

struct WatchBoardTest : ::testing::Test {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    Log log;
    RecordingHost host{log};
    LoggingShell shell{log};
    WatchBoard board{link, shell, host};

    bool held = true;  // the memory editor's hold

    WatchBoardTest() {
        console.RunFor(500);
        EXPECT_TRUE(link.Halt());  // the memory editor holds the console
        board.consoleHeld = [this] { return held; };
    }

    static WatchSlot Watching(game::Symbol symbol, WatchView view = WatchView::Word) {
        WatchSlot slot;
        slot.title = "watched";
        slot.address = symbol.address;
        slot.length = symbol.size;
        slot.view = view;
        return slot;
    }
    void Define(int index, const WatchSlot& slot) {
        WatchSlotTable table = board.Slots();
        table[static_cast<std::size_t>(index)] = slot;
        board.AcceptSlots(table);
    }
    // What the editor does around a run: notify, let the game run, and after
    // it hold the console again and notify.
    void StartRun() {
        board.RunStarting();
        ASSERT_TRUE(link.Resume());
        held = false;
    }
    void EndRun() {
        ASSERT_TRUE(link.Halt());
        held = true;
        board.RunEnded();
    }
    std::uint32_t ConsoleWord(PsxAddress address) {
        std::uint32_t value = 0;
        EXPECT_TRUE(console.Memory().Read32(address, value));
        return value;
    }
    std::optional<std::uint32_t> Shown(int index, PsxAddress address) {
        return board.window(index).current.Value(address, 4);
    }
    std::size_t Count(const std::string& event) const {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), event));
    }
};

TEST_F(WatchBoardTest, ADefinedWindowIsShownWithTheConsolesMemory) {
    WatchSlot slot = Watching(game::kScore);
    slot.autoRefresh = true;
    slot.interval = 5;
    Define(2, slot);

    EXPECT_EQ(log, (Log{"layout 2", "start 2 500", "repaint 2", "show 2"}));
    EXPECT_EQ(board.State(2), WatchWindowState::Shown);
    EXPECT_EQ(board.State(0), WatchWindowState::Undefined);
    EXPECT_EQ(Shown(2, game::kScore.address), ConsoleWord(game::kScore.address));
    EXPECT_TRUE(board.window(2).timerRunning);
    EXPECT_EQ(WatchCaption(2, board.window(2).settings), "3 : watched");

    // A new title alone changes no setting: the window stays as it is.
    log.clear();
    WatchSlotTable renamed = board.Slots();
    renamed[2].title = "score";
    board.AcceptSlots(renamed);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(board.Slots()[2].title, "score");
    EXPECT_EQ(board.window(2).settings.title, "watched");
}

// Whatever the dialog or a project file hands in, the slot is clamped before
// a window reads with it.
TEST_F(WatchBoardTest, SlotsAreSanitisedOnEveryWayIn) {
    WatchSlot wild = Watching(game::kScore);
    wild.length = 0x800;
    wild.interval = 0;
    wild.title = std::string(80, 't');
    Define(0, wild);
    EXPECT_EQ(board.Slots()[0].length, 0x400u);
    EXPECT_EQ(board.Slots()[0].interval, 1u);
    EXPECT_EQ(board.Slots()[0].title.size(), 63u);
    EXPECT_EQ(board.window(0).current.bytes.size(), 0x400u);

    WatchSlotTable loaded{};
    loaded[5] = wild;
    loaded[5].length = 0;
    loaded[5].autoRefresh = true;
    board.LoadSlots(loaded);
    EXPECT_EQ(board.State(0), WatchWindowState::Undefined) << "loading replaces every slot";
    EXPECT_EQ(board.State(5), WatchWindowState::Shown) << "a loaded window is shown";
    EXPECT_EQ(board.Slots()[5].length, 1u);
    EXPECT_EQ(board.window(5).current.bytes.size(), 4u) << "one word in word view";
    EXPECT_EQ(Count("start 5 100"), 1u);
}

TEST_F(WatchBoardTest, AHalfWordWindowShowsTheValueAtEachLinesAddress) {
    Define(0, Watching({game::kTimer.address + 1, 2}, WatchView::HalfWord));
    const std::vector<WatchLine> lines = board.Lines(0);
    ASSERT_EQ(lines.size(), 2u);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%08X +000  ", game::kTimer.address);
    EXPECT_EQ(lines[0][0].text, expected);
    std::snprintf(expected, sizeof expected, "%04X", ConsoleWord(game::kTimer.address) & 0xFFFF);
    EXPECT_EQ(lines[0][1].text, expected) << "the game's round timer, not a shifted value";
}

TEST_F(WatchBoardTest, TimersRefreshOnlyDuringARun) {
    WatchSlot slot = Watching(game::kFrameCount);
    slot.autoRefresh = true;
    Define(0, slot);
    const auto first = Shown(0, game::kFrameCount.address);

    // The editor holds the console: a tick reads nothing.
    log.clear();
    clock.advance(1000);
    board.TimerTick(0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Shown(0, game::kFrameCount.address), first);

    StartRun();
    clock.advance(1000);
    board.TimerTick(0);
    const auto during = Shown(0, game::kFrameCount.address);
    ASSERT_TRUE(during.has_value());
    EXPECT_GT(*during, *first) << "frames went by during the run";
    EXPECT_EQ(*during, ConsoleWord(game::kFrameCount.address));
    EXPECT_EQ(board.Lines(0)[0][1].changed, true);
    EXPECT_TRUE(console.GameRunning()) << "a tick lets the game run on";

    // The run's game stopped at its hit and the editor holds it again; a tick
    // before the editor says the run ended leaves it standing there.
    ASSERT_TRUE(link.Halt());
    held = true;
    log.clear();
    clock.advance(1000);
    board.TimerTick(0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(console.GameRunning());

    EndRun();
    log.clear();
    clock.advance(1000);
    board.TimerTick(0);
    EXPECT_TRUE(log.empty()) << "the run is over";
}

TEST_F(WatchBoardTest, StopOnChangeStopsTheWindowOnceUntilTheNextRun) {
    WatchSlot slot = Watching(game::kFrameCount);
    slot.autoRefresh = true;
    slot.stopOnChange = true;
    Define(0, slot);

    StartRun();
    log.clear();
    clock.advance(100);
    board.TimerTick(0);
    EXPECT_EQ(log, (Log{"repaint 0", "beep", "stop 0", "changed 0"}));
    EXPECT_TRUE(board.window(0).changeHalted);
    const auto stopped = Shown(0, game::kFrameCount.address);

    log.clear();
    clock.advance(100);
    board.TimerTick(0);  // a tick already queued
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Shown(0, game::kFrameCount.address), stopped);

    // The next run's reload clears the stop and starts the timer again.
    EndRun();
    StartRun();
    EXPECT_FALSE(board.window(0).changeHalted);
    EXPECT_TRUE(board.window(0).timerRunning);
    clock.advance(100);
    board.TimerTick(0);
    EXPECT_EQ(Count("beep"), 1u);
    EXPECT_EQ(Count("changed 0"), 1u);
}

TEST_F(WatchBoardTest, AfterARunOnlyWindowsWithoutTimersAreReadAgainKeepingTheMarks) {
    Define(0, Watching(game::kFrameCount));
    WatchSlot timed = Watching(game::kFrameCount);
    timed.autoRefresh = true;
    Define(1, timed);

    StartRun();
    clock.advance(1000);
    log.clear();
    EndRun();
    EXPECT_EQ(Count("repaint 0"), 1u);
    EXPECT_EQ(Count("repaint 1"), 0u);
    EXPECT_TRUE(board.Lines(0)[0][1].changed) << "the frames the run took are marked";
    EXPECT_EQ(Shown(0, game::kFrameCount.address), ConsoleWord(game::kFrameCount.address));
}

// A tick that meets a failure stops its timer before the one box opens; a
// tick of another window arriving while the box is open is dropped.
TEST_F(WatchBoardTest, AFailingTickStopsItsTimerBeforeItsOneMessage) {
    WatchSlot slot = Watching(game::kFrameCount);
    slot.autoRefresh = true;
    Define(0, slot);
    Define(1, slot);
    StartRun();
    console.SetGamePresent(false);
    shell.whileOpen = [this] { board.TimerTick(1); };

    log.clear();
    board.TimerTick(0);
    EXPECT_EQ(log, (Log{"stop 0", "repaint 0", std::string("box ") + kNotInGame}));
    EXPECT_FALSE(board.window(0).current.known()) << "no old bytes shown as fresh";
    EXPECT_EQ(board.Lines(0)[0][1].text, "????????");

    shell.whileOpen = nullptr;
    log.clear();
    board.TimerTick(0);
    EXPECT_TRUE(log.empty()) << "the stopped timer's queued tick does nothing";
}

TEST_F(WatchBoardTest, ADeadLinkIsReportedOncePerCommand) {
    Define(0, Watching(game::kScore));
    Define(1, Watching(game::kLives, WatchView::Byte));
    link.portBase = 0x300;  // nobody answers there
    clock.setStepPerRead(1);

    log.clear();
    board.OpenAll();
    EXPECT_EQ(Count(std::string("box ") + kCommunicationProblems), 1u);
    EXPECT_FALSE(board.window(0).current.known());
    EXPECT_FALSE(board.window(1).current.known());
}

TEST_F(WatchBoardTest, AnAddressOutsideEveryRegionShowsQuestionMarksWithoutABox) {
    Define(0, Watching({0x40000000, 4}));
    EXPECT_EQ(board.State(0), WatchWindowState::Shown);
    EXPECT_EQ(board.Lines(0)[0][1].text, "????????");
    EXPECT_EQ(Count(std::string("box ") + kCommunicationProblems), 0u);
}

TEST_F(WatchBoardTest, WindowMenuCommandsAndStates) {
    Define(0, Watching(game::kScore));
    Define(3, Watching(game::kLives, WatchView::Byte));
    using S = WatchWindowState;
    const auto states = [this] { return board.States(); };
    EXPECT_EQ(states(), (std::array<S, 8>{S::Shown, S::Undefined, S::Undefined, S::Shown,
                                          S::Undefined, S::Undefined, S::Undefined, S::Undefined}));

    board.CloseAll();
    EXPECT_EQ(board.State(0), S::Hidden);
    EXPECT_EQ(board.State(3), S::Hidden);
    EXPECT_FALSE(host.visible[0]);

    board.Toggle(3);
    EXPECT_EQ(board.State(3), S::Shown);
    board.Toggle(1);  // undefined: nothing to show
    EXPECT_EQ(board.State(1), S::Undefined);
    EXPECT_FALSE(host.visible[1]);

    board.WindowClosed(3);  // the close box
    EXPECT_EQ(board.State(3), S::Hidden);
    EXPECT_FALSE(host.visible[3]);

    board.OpenAll();
    EXPECT_EQ(board.State(0), S::Shown);
    EXPECT_EQ(board.State(3), S::Shown);
    EXPECT_EQ(board.State(1), S::Undefined);

    // Clearing a slot in the dialog hides its window.
    WatchSlotTable table = board.Slots();
    table[3] = WatchSlot{};
    board.AcceptSlots(table);
    EXPECT_EQ(board.State(3), S::Undefined);
    EXPECT_FALSE(host.visible[3]);

    board.DiscardAll();
    for (S state : states()) EXPECT_EQ(state, S::Undefined);
    EXPECT_FALSE(host.visible[0]);
    EXPECT_EQ(board.Slots()[0], WatchSlot{});
}

}  // namespace
}  // namespace tavik

// The observe windows through QTest on the simulated console: defined in the
// Create dialog, refreshed by their timers only while a run goes on, painted
// in the colours of the "ウォッチ" group, stopped once by a change, and
// discarded, closed and placed as the Window menu and the profile say.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "context/app_context.h"
#include "gui/console_program.h"
#include "gui/controls.h"
#include "protocol/register_order.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/memory_map.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"
#include "watch/gui/create_watch_dlg.h"
#include "watch/gui/observe_windows.h"
#include "watch/gui/watch_ids.h"
#include "watch/gui/watch_window.h"

namespace tavik::gui {
namespace {

namespace game = sim::demo_game;
using namespace watch_ids;
using test::Control;
using test::TypeInto;

// Formats a value as eight upper-case hex digits, the form in which the dialogs show addresses and
// titles.
std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

// ConsoleProgram provides the console, clock, context, shell and profile used below. `stops`
// counts each stop-on-change callback.
struct WatchWindowTest : ::testing::Test, test::ConsoleProgram {
    QWidget editor;  // stands in for the memory editor, the windows' owner
    std::unique_ptr<ObserveWindows> windows;
    int stops = 0;

    WatchWindowTest() {
        // The game is run and then halted before the windows are built, so every test starts with
        // the editor holding the console.
        console.RunFor(500);
        EXPECT_TRUE(context.link.Halt());  // the editor holds the console
        windows = std::make_unique<ObserveWindows>(context, &editor);
        windows->onStopOnChange = [this](int) { ++stops; };
    }
    // Resetting windows first runs their teardown, which writes window positions to the profile,
    // while the editor still exists.
    ~WatchWindowTest() override { windows.reset(); }

    // Runs the Create dialog: `fill` works its controls, then OK or Cancel.
    bool Create(const std::function<void(QDialog&)>& fill, bool ok = true) {
        // Instead of a modal loop, the dialog is shown, filled by `fill`, and closed with OK or
        // Cancel. Create then returns the dialog's result as a boolean.
        windows->runDialog = [&](QDialog& dialog) {
            dialog.show();
            fill(dialog);
            test::Click(dialog, ok ? IDOK : IDCANCEL);
            return dialog.result();
        };
        // 0x80010000 is the editor cursor, which the location list offers as its first item.
        return windows->Create(0x80010000);
    }
    static QLineEdit* Location(QDialog& dialog) {
        return Control<QComboBox>(dialog, IDC_WATCH_LOCATION)->lineEdit();
    }
    // Window 1 watching the game's frame counter as one word.
    void CreateFrameWindow(bool stopOnChange) {
        ASSERT_TRUE(Create([stopOnChange](QDialog& dialog) {
            TypeInto(Location(dialog), Hex8(game::kFrameCount.address));
            TypeInto(Control<QLineEdit>(dialog, IDC_WATCH_TITLE), "frames");
            TypeInto(Control<QLineEdit>(dialog, IDC_WATCH_ENDING_OFFSET), "4");
            test::Click(dialog, IDC_WATCH_WORD);
            test::Click(dialog, IDC_WATCH_AUTO_REFRESH);
            TypeInto(Control<QLineEdit>(dialog, IDC_WATCH_INTERVAL), "1");
            if (stopOnChange) test::Click(dialog, IDC_WATCH_STOP_ON_CHANGE);
        }));
    }
    // The editor lets the game run for `ms` while window 1's timer fires.
    void RunAndTick(std::uint32_t ms) {
        // The window's timer is fired by hand after the clock advances, so no event loop is
        // needed.
        ASSERT_TRUE(context.link.Resume());
        clock.advance(ms);
        windows->window(0).TimerFired();
    }
    std::uint32_t ConsoleWord(PsxAddress address) {
        std::uint32_t value = 0;
        EXPECT_TRUE(console.Memory().Read32(address, value));
        return value;
    }
    std::optional<std::uint32_t> Shown() const {
        // nullopt when window 1 holds no value for those four bytes.
        return windows->board().window(0).current.Value(game::kFrameCount.address, 4);
    }
};

// Pixels of `image` inside `area` whose colour is near `color`.
int PixelsNear(const QImage& image, const QRect& area, QColor color) {
    // A pixel counts when each channel is strictly within 60 of the target. For example, (40, 255,
    // 30) counts as near green. The loops stop at the image's edges even if `area` reaches past
    // them.
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) < 60 &&
                std::abs(pixel.green() - color.green()) < 60 &&
                std::abs(pixel.blue() - color.blue()) < 60)
                ++count;
        }
    return count;
}

TEST_F(WatchWindowTest, ACreatedWindowRefreshesOnlyDuringARunInItsColours) {
    context.colors.SetColor(static_cast<int>(ColorGroupId::Watch), kBackgroundItem, 0x000000);
    context.colors.SetColor(static_cast<int>(ColorGroupId::Watch), kUnchangedItem, 0xFFFFFF);
    context.colors.SetColor(static_cast<int>(ColorGroupId::Watch), kChangedItem, 0x00FF00);
    CreateFrameWindow(false);

    CWatch& window = windows->window(0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("1 : frames"));
    EXPECT_TRUE(window.timerActive());
    EXPECT_EQ(window.timerInterval(), 100);
    // The window is 25 characters wide and three lines high.
    EXPECT_EQ(window.size(), QSize(25 * window.charWidth(), 3 * window.lineHeight()));
    EXPECT_EQ(windows->States()[0], WatchWindowState::Shown);
    EXPECT_EQ(windows->States()[1], WatchWindowState::Undefined);
    const auto first = Shown();
    ASSERT_TRUE(first.has_value());

    // The editor holds the console: the timer does nothing.
    clock.advance(1000);
    window.TimerFired();
    EXPECT_EQ(Shown(), first);

    // Ticks update the window only between OnRunStarting and OnRunEnded.
    windows->OnRunStarting();
    RunAndTick(1000);
    ASSERT_TRUE(Shown().has_value());
    EXPECT_GT(*Shown(), *first);
    EXPECT_EQ(*Shown(), ConsoleWord(game::kFrameCount.address));
    EXPECT_TRUE(console.GameRunning()) << "the game runs on between ticks";

    // The changed value in the changed colour, the address in the normal one.
    const QImage image = window.grab().toImage();
    const int cw = window.charWidth();
    const int lh = window.lineHeight();
    // The address fills the first eight columns and the value starts at column 15. The
    // bottom-right pixel belongs to the background.
    const QRect address(0, 0, 8 * cw, lh);
    const QRect value(15 * cw, 0, 8 * cw, lh);
    EXPECT_GT(PixelsNear(image, value, Qt::green), 0);
    EXPECT_EQ(PixelsNear(image, address, Qt::green), 0);
    EXPECT_GT(PixelsNear(image, address, Qt::white), 0);
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::black));

    // A new background shows once the editor says the colours changed.
    context.colors.SetColor(static_cast<int>(ColorGroupId::Watch), kBackgroundItem, 0xFF0000);
    // The windows pick up the new background only when Repaint is called.
    windows->Repaint();
    const QImage repainted = window.grab().toImage();
    EXPECT_EQ(repainted.pixelColor(repainted.width() - 1, repainted.height() - 1),
              QColor(Qt::blue));

    windows->OnRunEnded();
    const auto ended = Shown();
    clock.advance(1000);
    window.TimerFired();
    EXPECT_EQ(Shown(), ended) << "after the run the timer does nothing again";
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(WatchWindowTest, StopOnChangeHaltsOnceUntilTheNextRun) {
    CreateFrameWindow(true);
    CWatch& window = windows->window(0);
    windows->OnRunStarting();
    // The first tick that sees the counter change stops the run once: one callback, one beep, and
    // the timer stopped.
    RunAndTick(100);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_FALSE(window.timerActive());
    const auto stopped = Shown();

    // The tick is ignored, and the shown value stays as it was when the run stopped.
    RunAndTick(100);  // a tick that was already queued
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_EQ(Shown(), stopped);

    // Halting and then ending the run mirrors how the editor finishes a run, before the next
    // OnRunStarting rearms the timer.
    ASSERT_TRUE(context.link.Halt());
    windows->OnRunEnded();
    windows->OnRunStarting();
    EXPECT_TRUE(window.timerActive()) << "the next run starts the window again";
    RunAndTick(100);
    EXPECT_EQ(stops, 2);
}

// Invalid text is ignored and out-of-range numbers are clamped; the dialog
// never complains in a box.
TEST_F(WatchWindowTest, TheCreateDialogIgnoresInvalidTextAndClampsNumbers) {
    EXPECT_TRUE(Create([](QDialog& dialog) {
        // For a slot not yet defined, the title stays disabled until a location is typed.
        EXPECT_FALSE(Control(dialog, IDC_WATCH_TITLE)->isEnabled()) << "undefined slot";
        TypeInto(Location(dialog), Hex8(game::kScore.address));
        EXPECT_TRUE(Control(dialog, IDC_WATCH_TITLE)->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_WATCH_TITLE)->text().toStdString(),
                  Hex8(game::kScore.address))
            << "the typed location names the window";
        QTest::keyClick(Location(dialog), Qt::Key_Z);  // not hexadecimal: ignored
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_WATCH_TITLE)->text().toStdString(),
                  Hex8(game::kScore.address));

        EXPECT_FALSE(Control(dialog, IDC_WATCH_INTERVAL)->isEnabled());
        TypeInto(Control<QLineEdit>(dialog, IDC_WATCH_ENDING_OFFSET), "800");
        test::Click(dialog, IDC_WATCH_AUTO_REFRESH);
        EXPECT_TRUE(Control(dialog, IDC_WATCH_INTERVAL)->isEnabled());
        TypeInto(Control<QLineEdit>(dialog, IDC_WATCH_INTERVAL), "36001");
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_WATCH_INTERVAL)->text(), QStringLiteral("1"));
        // Window 2 is still undefined: its list item says so.
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_WATCH_NUMBER)->itemText(1),
                  QStringLiteral("2:Window"));
    }));
    const WatchSlot& slot = windows->Slots()[0];
    EXPECT_EQ(slot.address, game::kScore.address);
    EXPECT_EQ(slot.title, Hex8(game::kScore.address));
    EXPECT_EQ(slot.length, 0x400u);
    EXPECT_EQ(slot.interval, 1u);
    // With 0x400 bytes, the window's height is capped rather than showing every line.
    EXPECT_LE(windows->window(0).height(), kWatchMaxHeightPx);

    // Cancel keeps the table as it was.
    EXPECT_FALSE(Create(
        [](QDialog& dialog) {
            // Clear empties the location. Cancel then throws that away along with everything else.
            Control<QPushButton>(dialog, IDC_WATCH_CLEAR)->click();
            EXPECT_EQ(Location(dialog)->text(), QString());
        },
        false));
    EXPECT_EQ(windows->Slots()[0].address, game::kScore.address);
    EXPECT_TRUE(shell.boxes.empty());
}

// With a Caetla cartridge the location list offers what each register
// points at; the spin beside the interval field moves it.
TEST_F(WatchWindowTest, ARegisterFromTheLocationListAndTheSpin) {
    context.link.isCaetla = 1;
    // Sets register 29 (sp) inside the link's register block, at the index that kMipsToBlockIndex
    // gives.
    context.link.regs[kMipsToBlockIndex[29]] = 0x801FFC00;  // sp
    EXPECT_TRUE(Create([](QDialog& dialog) {
        auto* location = Control<QComboBox>(dialog, IDC_WATCH_LOCATION);
        // 33 items: the editor cursor first, then register k at item k + 1, so sp (register 29) is
        // item 30.
        ASSERT_EQ(location->count(), 33);
        EXPECT_EQ(location->itemText(0), QStringLiteral("80010000")) << "the editor's cursor";
        ASSERT_EQ(location->itemText(30), QStringLiteral("801FFC00:sp"));
        location->setCurrentIndex(30);
        // setCurrentIndex does not emit activated, so the test emits it to act like a user's
        // choice.
        emit location->activated(30);
        // The location keeps only the address; the title and the window list keep the ":sp"
        // suffix.
        EXPECT_EQ(location->currentText(), QStringLiteral("801FFC00"));
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_WATCH_TITLE)->text(),
                  QStringLiteral("801FFC00:sp"));
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_WATCH_NUMBER)->itemText(0),
                  QStringLiteral("1:801FFC00:sp"));

        test::Click(dialog, IDC_WATCH_AUTO_REFRESH);
        auto* spin = Control<QScrollBar>(dialog, IDC_WATCH_SPIN);
        EXPECT_EQ(spin->value(), 10);
        // One step on the spin raises the interval from 10 to 11.
        spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_WATCH_INTERVAL)->text(), QStringLiteral("11"));
    }));
    EXPECT_EQ(windows->Slots()[0].address, 0x801FFC00u);
    EXPECT_EQ(windows->Slots()[0].interval, 11u);
    EXPECT_EQ(windows->window(0).windowTitle(), QStringLiteral("1 : 801FFC00:sp"));
}

TEST_F(WatchWindowTest, DiscardAllAsksFirst) {
    WatchSlotTable table{};
    table[0].address = game::kLives.address;
    table[4].address = game::kScore.address;
    // Loading slots 0 and 4 opens their windows.
    windows->LoadSlots(table);
    ASSERT_TRUE(windows->window(4).isVisible());

    shell.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(windows->DiscardAll());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "Clear All Ob. Windows ?");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_EQ(shell.boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(windows->States()[4], WatchWindowState::Shown) << "Cancel changes nothing";

    // With no Cancel queued, the second call discards every window and hides it.
    EXPECT_TRUE(windows->DiscardAll());
    for (WatchWindowState state : windows->States()) EXPECT_EQ(state, WatchWindowState::Undefined);
    EXPECT_FALSE(windows->window(4).isVisible());
}

TEST_F(WatchWindowTest, CloseBoxKeysAndPositions) {
    // Default positions go 24 × n by 22 × n, so window 3 sits at (72, 66).
    EXPECT_EQ(windows->window(3).pos(), QPoint(72, 66)) << "24 x n, 22 x n by default";

    WatchSlotTable table{};
    table[3].address = 0x80010000;
    table[3].length = 0x400;
    table[3].view = WatchView::Word;
    // 0x400 bytes shown as words is 0x400 / 4 = 256 lines.
    windows->LoadSlots(table);
    CWatch& window = windows->window(3);
    EXPECT_EQ(window.height(), kWatchMaxHeightPx) << "256 lines are scrolled, not shown";
    QTest::keyClick(&window, Qt::Key_End);
    EXPECT_EQ(window.scrollY(), -255 * window.lineHeight());
    QTest::keyClick(&window, Qt::Key_PageUp);
    EXPECT_EQ(window.scrollY(), -251 * window.lineHeight());
    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(window.scrollY(), 0);

    // Closing with the close box hides the window but keeps its slot, and Toggle shows it again.
    window.close();  // the close box only hides it
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(windows->States()[3], WatchWindowState::Hidden);
    windows->Toggle(3);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(windows->States()[3], WatchWindowState::Shown);
    windows->HideAll();  // the editor closes
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(windows->States()[3], WatchWindowState::Hidden);

    window.move(300, 200);
    // Destroying the windows writes each position to the profile: window 3 where it was moved,
    // window 7 at its default 24 × 7 = 168.
    windows.reset();
    EXPECT_EQ(profile.getInt("Watch", "WindowX3", -1), 300);
    EXPECT_EQ(profile.getInt("Watch", "WindowY3", -1), 200);
    EXPECT_EQ(profile.getInt("Watch", "WindowX7", -1), 168);
}

}  // namespace
}  // namespace tavik::gui

/*
 * Builds the simulated console's window and drives the console from it. Each timer tick and each
 * switch action calls Refresh, which advances the console to the clock, copies its screen text
 * into a label and updates the state line with a frames-per-second figure. Controller input comes
 * from two sources: on-screen pad buttons set bits in mouseButtons_ and keyboard keys set bits in
 * keyButtons_. ApplyButtons ORs the two into the console's controller word. The timer starts when
 * the window is shown and stops only when the program hides it, and losing focus clears the
 * keyboard bits.
 */
#include "sim/gui/sim_console_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "gui_common/run_modal.h"
#include "sim/devices.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"

namespace tavik::sim {

namespace {

// One controller button: its bit in the controller word, the key that presses it and its grid
// cell. Column -1 puts it in the centred row that BuildController lays out under both clusters.
struct PadButton {
    std::uint16_t bit;
    const char* name;  // also the widget's objectName after "pad_"
    const char* caption;
    int key;
    int row, column;  // column -1: in the row below both clusters
};

// The controller as the window shows it: the direction cross on the left,
// the four face buttons on the right, Select and Start below them. The face
// buttons carry their key on a second line, which keeps the window narrow
// enough to sit beside the Code Search window.
constexpr std::array<PadButton, 10> kPad{{
    {kButtonUp, "up", "Up", Qt::Key_Up, 0, 1},
    {kButtonLeft, "left", "Left", Qt::Key_Left, 1, 0},
    {kButtonRight, "right", "Right", Qt::Key_Right, 1, 2},
    {kButtonDown, "down", "Down", Qt::Key_Down, 2, 1},
    {kButtonTriangle, "triangle", "Triangle\n(S)", Qt::Key_S, 0, 5},
    {kButtonSquare, "square", "Square\n(Z)", Qt::Key_Z, 1, 4},
    {kButtonCircle, "circle", "Circle\n(C)", Qt::Key_C, 1, 6},
    {kButtonCross, "cross", "Cross\n(X)", Qt::Key_X, 2, 5},
    {kButtonSelect, "select", "Select (Bksp)", Qt::Key_Backspace, 3, -1},
    {kButtonStart, "start", "Start (Enter)", Qt::Key_Return, 3, -1},
}};

// A button as wide as its caption needs: the style's usual minimum width
// would make the controller far wider than the screen above it.
class CaptionWideButton final : public QPushButton {
  public:
    using QPushButton::QPushButton;
    // Width is the caption's text width plus frame and margin on each side, at least the button's
    // height, and never more than the style's own hint. For example, a 60 px caption with frame 2
    // and margin 6 needs 76 px, so a style hint of 80 shrinks to 76.
    QSize sizeHint() const override {
        QSize hint = QPushButton::sizeHint();
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
        const int needed =
            fontMetrics().size(Qt::TextShowMnemonic, text()).width() + 2 * (frame + margin);
        hint.setWidth(std::min(hint.width(), std::max(needed, hint.height())));
        return hint;
    }
    // Returning the same size keeps layouts from squeezing the button below its caption.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Maps a key to its pad bit, or 0 when no pad button uses it. Keypad Enter is folded onto Return,
// so both keys act as Start.
std::uint16_t BitOfKey(int key) {
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    for (const PadButton& button : kPad)
        if (button.key == key) return button.bit;
    return 0;
}

}  // namespace

SimConsoleWindow::SimConsoleWindow(SimulatedConsole& console, Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), console_(console), clock_(clock) {
    setWindowTitle(QStringLiteral("Simulated console"));
    setObjectName(QStringLiteral("simConsoleWindow"));
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    screen_ = new QLabel(this);
    screen_->setObjectName(QStringLiteral("screen"));
    screen_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    screen_->setTextFormat(Qt::PlainText);
    screen_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    screen_->setStyleSheet(QStringLiteral("background: #101820; color: #d0f0d0; padding: 6px;"));
    layout->addWidget(screen_);

    auto* pad = new QGridLayout;
    BuildController(pad);
    layout->addLayout(pad);

    auto* switches = new QGridLayout;
    auto* reset = new QPushButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("reset"));
    gameButton_ = new QPushButton(this);
    gameButton_->setObjectName(QStringLiteral("removeGame"));
    auto* load = new QPushButton(QStringLiteral("Load program…"), this);
    load->setObjectName(QStringLiteral("loadProgram"));
    auto* demo = new QPushButton(QStringLiteral("Demo game"), this);
    demo->setObjectName(QStringLiteral("demoGame"));
    // The four switches go two per row: places 0 and 1 fill row 0, places 2 and 3 fill row 1.
    int place = 0;
    for (QPushButton* b : {reset, gameButton_, load, demo}) {
        b->setFocusPolicy(Qt::NoFocus);  // the window keeps the keys for the controller
        switches->addWidget(b, place / 2, place % 2);
        ++place;
    }
    layout->addLayout(switches);

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("state"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    layout->addWidget(state_);
    layout->addWidget(message_);

    // Reset and Demo game act on the console, then call Refresh at once, so the result shows
    // without waiting for the next tick.
    connect(reset, &QPushButton::clicked, this, [this] {
        console_.Reset();
        ShowMessage(QStringLiteral("Reset."));
        Refresh();
    });
    connect(gameButton_, &QPushButton::clicked, this, [this] { ToggleGame(); });
    connect(load, &QPushButton::clicked, this, [this] { ChooseProgram(); });
    connect(demo, &QPushButton::clicked, this, [this] {
        console_.LoadDemoGame();
        ShowMessage(QStringLiteral("Demo game started."));
        Refresh();
    });

    // Rate measurement starts from the current clock and frame count. The first figure appears
    // after about a second, and until then framesPerSecond_ stays -1 and the state line shows no
    // rate.
    rateSinceMs_ = clock_.nowMs();
    rateSinceFrame_ = console_.GetMachine().Frames();
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &SimConsoleWindow::Refresh);
    // This first Refresh fills the screen and the state line before the window is shown; only
    // showEvent starts the timer.
    Refresh();
}

void SimConsoleWindow::BuildController(QGridLayout* grid) {
    auto* belowPad = new QHBoxLayout;
    belowPad->addStretch();
    for (const PadButton& pad : kPad) {
        auto* button = new CaptionWideButton(QString::fromLatin1(pad.caption), this);
        button->setObjectName(QStringLiteral("pad_") + QString::fromLatin1(pad.name));
        button->setFocusPolicy(Qt::NoFocus);
        const std::uint16_t bit = pad.bit;
        // Pressing and releasing a pad button sets and clears only its own bit in mouseButtons_,
        // leaving bits held by keys alone.
        connect(button, &QPushButton::pressed, this, [this, bit] {
            mouseButtons_ |= bit;
            ApplyButtons();
        });
        connect(button, &QPushButton::released, this, [this, bit] {
            mouseButtons_ &= static_cast<std::uint16_t>(~bit);
            ApplyButtons();
        });
        // Select and Start have column -1, so they go into the centred row in kPad order.
        if (pad.column < 0)
            belowPad->addWidget(button);
        else
            grid->addWidget(button, pad.row, pad.column);
    }
    belowPad->addStretch();
    // The stretch-padded row spans grid row 3 across all seven columns, 0 to 6.
    grid->addLayout(belowPad, 3, 0, 1, 7);
    // A gap between the direction cross and the face buttons.
    grid->setColumnMinimumWidth(3, 16);
    // Column 3 holds no button; with stretch 1 it takes the spare width and pushes the two
    // clusters apart.
    grid->setColumnStretch(3, 1);
}

void SimConsoleWindow::Refresh() {
    // Advance brings the console up to the clock before anything is read from it.
    console_.Advance();
    const QString text = QString::fromStdString(console_.ScreenText());
    if (screen_->text() != text) screen_->setText(text);

    const std::uint32_t now = clock_.nowMs();
    const std::uint32_t frames = console_.GetMachine().Frames();
    const std::uint32_t span = elapsedMs(rateSinceMs_, now);
    // Frames counts from zero after a reset, so a count below the last mark can only follow a
    // reset.
    if (frames < rateSinceFrame_) {  // the console was reset: measure afresh
        rateSinceMs_ = now;
        rateSinceFrame_ = frames;
    } else if (span >= 1000) {
        // Frames gained over the span, scaled to one second. For example, 62 frames in 1033 ms
        // gives 60. The 64-bit multiply keeps frames times 1000 from overflowing 32 bits.
        framesPerSecond_ = static_cast<int>((frames - rateSinceFrame_) * 1000ull / span);
        rateSinceMs_ = now;
        rateSinceFrame_ = frames;
    }
    QString state;
    if (!console_.GamePresent())
        state = QStringLiteral("No game: the console idles in its BIOS.");
    else if (console_.GameRunning())
        state = QStringLiteral("Running");
    else if (console_.DebuggerHold())
        state = QStringLiteral("Held by the debugger (a GDB session has it stopped)");
    else
        state = QStringLiteral("Held by the cartridge (the PC has it stopped)");
    // The rate is shown only while the game runs and once a first measurement exists; -1 means
    // there is none yet.
    if (framesPerSecond_ >= 0 && console_.GameRunning())
        state += QStringLiteral(" · %1 frames/s").arg(framesPerSecond_);
    if (state_->text() != state) state_->setText(state);
    gameButton_->setText(console_.GamePresent() ? QStringLiteral("Remove game")
                                                : QStringLiteral("Insert game"));
}

bool SimConsoleWindow::LoadProgram(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("%1: cannot be read").arg(name));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::string error;
    // QByteArray holds chars, so its bytes are reinterpreted as unsigned for the span that LoadExe
    // takes.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (!console_.LoadExe(std::span(data, static_cast<std::size_t>(bytes.size())), error)) {
        ShowMessage(QStringLiteral("%1: %2").arg(name, QString::fromStdString(error)));
        return false;
    }
    ShowMessage(QStringLiteral("%1 started.").arg(name));
    Refresh();
    return true;
}

void SimConsoleWindow::ChooseProgram() {
    QFileDialog dialog(this, QStringLiteral("Load program"), QString(),
                       QStringLiteral("PS-X EXE (*.exe *.psx);;All files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Only an existing file can be chosen; a cancelled dialog or an empty selection loads nothing.
    if (gui::RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadProgram(dialog.selectedFiles().constFirst());
}

void SimConsoleWindow::ToggleGame() {
    // The new presence is the opposite of the current one, so the label that Refresh puts on this
    // button always names the next action.
    const bool remove = console_.GamePresent();
    console_.SetGamePresent(!remove);
    ShowMessage(remove ? QStringLiteral("Game removed.") : QStringLiteral("Game inserted."));
    Refresh();
}

void SimConsoleWindow::ShowMessage(const QString& text) {
    message_->setText(text);
}

void SimConsoleWindow::ApplyButtons() {
    // A bit held by either source stays pressed. Releasing the mouse on Start while Enter is still
    // held leaves Start down.
    console_.SetButtons(static_cast<std::uint16_t>(mouseButtons_ | keyButtons_));
}

void SimConsoleWindow::keyPressEvent(QKeyEvent* event) {
    const std::uint16_t bit = BitOfKey(event->key());
    // Keys the pad does not use are passed on to QWidget's handling.
    if (bit == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    keyButtons_ |= bit;
    ApplyButtons();
}

void SimConsoleWindow::keyReleaseEvent(QKeyEvent* event) {
    const std::uint16_t bit = BitOfKey(event->key());
    // Auto-repeat releases are ignored, so a held key does not drop out between repeats.
    if (bit == 0 || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    keyButtons_ &= static_cast<std::uint16_t>(~bit);
    ApplyButtons();
}

void SimConsoleWindow::showEvent(QShowEvent* event) {
    // The timer is started only when stopped, so a second show event does not restart its period.
    if (!timer_->isActive()) timer_->start(kRefreshMs);
    QWidget::showEvent(event);
}

void SimConsoleWindow::hideEvent(QHideEvent* event) {
    // Hidden by the program (another target chosen): nobody watches, so the
    // console rests until the link touches it. Minimised, it plays on.
    if (!event->spontaneous()) timer_->stop();
    QWidget::hideEvent(event);
}

void SimConsoleWindow::focusOutEvent(QFocusEvent* event) {
    // A key released in another window must not stay held down here.
    keyButtons_ = 0;
    ApplyButtons();
    QWidget::focusOutEvent(event);
}

}  // namespace tavik::sim

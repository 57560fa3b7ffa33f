#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/clock.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace tavik::sim {

class SimulatedConsole;

// The simulated console's own window: the game's text screen, the controller
// (on-screen buttons and keys), Reset, taking the game out and loading a
// program. Its refresh timer is what keeps the game going while nothing else
// touches the console: each tick lets the console catch up with the clock.
// The timer runs while the window is shown.
class SimConsoleWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kRefreshMs = 33;

    SimConsoleWindow(SimulatedConsole& console, Clock& clock, QWidget* parent = nullptr);

    // Starts a PS-X EXE; a bad file leaves the console as it was and the
    // reason is shown in the status line. True when the program started.
    bool LoadProgram(const QString& path);

  public slots:
    void Refresh();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void BuildController(QGridLayout* grid);
    void ApplyButtons();
    void ToggleGame();
    void ChooseProgram();
    void ShowMessage(const QString& text);

    SimulatedConsole& console_;
    Clock& clock_;
    QLabel* screen_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* gameButton_ = nullptr;
    QTimer* timer_ = nullptr;
    std::uint16_t mouseButtons_ = 0;
    std::uint16_t keyButtons_ = 0;
    // Frames per second of console time, measured over about a second of the clock.
    std::uint32_t rateSinceMs_ = 0;
    std::uint32_t rateSinceFrame_ = 0;
    int framesPerSecond_ = -1;
};

}  // namespace tavik::sim

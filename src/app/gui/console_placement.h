#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>

#include "app/window_placement.h"
#include "platform/profile.h"

class QWidget;

namespace tavik::gui {

// The windows the launcher opens, where they open when they have no place
// of their own, frames included. `launcher` has been shown.
std::vector<WindowRect> WorkWindowDefaults(const QWidget& launcher, const Profile& profile,
                                           const QWidget& resultEditor, const QWidget& memEditor);

// Where the simulated console's window goes: `stored` if the user left it
// somewhere, else a spot beside the launcher clear of `workWindows`, on the
// launcher's screen.
QPoint ConsoleWindowPosition(const QWidget& launcher, QWidget& console,
                             std::optional<QPoint> stored,
                             const std::vector<WindowRect>& workWindows);

}  // namespace tavik::gui

#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>

#include "app/window_placement.h"
#include "platform/profile.h"

class QWidget;

namespace tavik::gui {

// Where the Code Search window opens when it has no place of its own:
// beside `launcher`, clear of it, on its screen. `launcher` has been shown.
QPoint CodeSearchDefaultPlace(const QWidget& launcher);

// Puts the Result/Code editor or the memory editor, when it has no place of
// its own (never moved), at the top left of the launcher's work area before
// it is first shown: its frame's corner there, so it opens wholly on the
// screen whatever frame the window manager gives it.
void PlaceUnplacedEditor(QWidget& editor, const QWidget& launcher);

// The windows the launcher opens, where they open (frames included): their
// stored places, else the places above. `launcher` has been shown.
std::vector<WindowRect> WorkWindowDefaults(const QWidget& launcher, const Profile& profile,
                                           const QWidget& resultEditor, const QWidget& memEditor);

// Where the simulated console's window goes: `stored` if the user left it
// somewhere, else a spot beside the launcher clear of `workWindows`, on the
// launcher's screen.
QPoint ConsoleWindowPosition(const QWidget& launcher, QWidget& console,
                             std::optional<QPoint> stored,
                             const std::vector<WindowRect>& workWindows);

}  // namespace tavik::gui

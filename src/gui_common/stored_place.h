#pragma once

#include <optional>
#include <string>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/profile.h"

class QWidget;

namespace tavik::gui {

// Every window that keeps its place stores what Qt gives back before the
// window manager has framed it: the frame's top-left corner (a top-level
// window's pos(), which move() takes) and the size of the client area
// (size(), which resize() takes). The frame's size is known only once the
// window is on the screen, so a frame size stored and a client size restored
// (or a frame corner restored as the client's) makes a window creep by its
// title bar or grow by its border on every start.

// A window's top-left corner from two keys of the settings file, when both
// hold a number a screen coordinate can be; else nothing, and the window
// opens where one without a place of its own does.
std::optional<QPoint> StoredPlace(const Profile& profile, const std::string& section,
                                  const std::string& xKey, const std::string& yKey);
// The same with a place of its own: each coordinate absent or damaged takes
// `fallback`'s.
QPoint StoredPlace(const Profile& profile, const std::string& section, const std::string& xKey,
                   const std::string& yKey, QPoint fallback);

// A stored window size (of the client area) from 1 to 16384 pixels, else
// `fallback`: a damaged file never makes a window of no size or of many screens.
int StoredSize(const Profile& profile, const std::string& section, const std::string& key,
               int fallback);

// `stored` for a window of `size` (frame included) when its title bar can be
// grabbed on one of the screens; else the nearest place wholly on the screen
// nearest to it (ReachablePlace). Every window with a stored place opens here.
QPoint ReachableWindowPlace(QPoint stored, QSize size);

// Gives a window not shown yet the size it shows with and puts its frame's
// top-left corner at `stored` (ReachableWindowPlace), if any: each window
// calls it once its size is set, before it is first shown. Nothing may
// resize the window between its creation and its framing, or X11 takes the
// corner given as the client's and the window opens a title bar too low.
void RestorePlace(QWidget& window, std::optional<QPoint> stored);
// The same for a dialog, which without a stored place opens centred on its
// parent's window (on its screen without one) and wholly on that screen:
// placed here, not by the toolkit once the dialog exists.
void RestoreDialogPlace(QWidget& dialog, std::optional<QPoint> stored);

// What a window stores: its frame's top-left corner and its client size.
QRect PlaceToStore(const QWidget& window);

}  // namespace tavik::gui

#pragma once

#include <optional>
#include <string>

#include <QPoint>
#include <QSize>

#include "platform/profile.h"

namespace tavik::gui {

// A window's top-left corner from two keys of the settings file, when both
// hold a number a screen coordinate can be; else nothing, and the window
// opens where one without a place of its own does.
std::optional<QPoint> StoredPlace(const Profile& profile, const std::string& section,
                                  const std::string& xKey, const std::string& yKey);
// The same with a place of its own: each coordinate absent or damaged takes
// `fallback`'s.
QPoint StoredPlace(const Profile& profile, const std::string& section, const std::string& xKey,
                   const std::string& yKey, QPoint fallback);

// A stored window size from 1 to 16384 pixels, else `fallback`: a damaged
// file never makes a window of no size or of many screens.
int StoredSize(const Profile& profile, const std::string& section, const std::string& key,
               int fallback);

// `stored` for a window of `size` (frame included) when its title bar can be
// grabbed on one of the screens; else the nearest place wholly on the screen
// nearest to it (ReachablePlace). Every window with a stored place opens here.
QPoint ReachableWindowPlace(QPoint stored, QSize size);

}  // namespace tavik::gui

#include "gui_common/stored_place.h"

#include <climits>
#include <vector>

#include <QGuiApplication>
#include <QScreen>

#include "platform/window_reach.h"

namespace tavik::gui {

namespace {

// Any int is a place ReachableWindowPlace can mend; past that the text is no
// place at all (4294967295 is not the -1 its bits would make).
std::optional<int> Coordinate(const Profile& profile, const std::string& section,
                              const std::string& key) {
    return profile.findInt(section, key, INT_MIN, INT_MAX);
}

}  // namespace

std::optional<QPoint> StoredPlace(const Profile& profile, const std::string& section,
                                  const std::string& xKey, const std::string& yKey) {
    const std::optional<int> x = Coordinate(profile, section, xKey);
    const std::optional<int> y = Coordinate(profile, section, yKey);
    if (!x || !y) return std::nullopt;
    return QPoint(*x, *y);
}

QPoint StoredPlace(const Profile& profile, const std::string& section, const std::string& xKey,
                   const std::string& yKey, QPoint fallback) {
    return {Coordinate(profile, section, xKey).value_or(fallback.x()),
            Coordinate(profile, section, yKey).value_or(fallback.y())};
}

int StoredSize(const Profile& profile, const std::string& section, const std::string& key,
               int fallback) {
    constexpr int kLargest = 16384;
    return profile.findInt(section, key, 1, kLargest).value_or(fallback);
}

QPoint ReachableWindowPlace(QPoint stored, QSize size) {
    std::vector<WindowRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const WindowPoint at =
        ReachablePlace(screens, {stored.x(), stored.y()}, size.width(), size.height());
    return {at.x, at.y};
}

}  // namespace tavik::gui

#include "gui_common/stored_place.h"

#include <climits>
#include <vector>

#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/window_reach.h"

namespace tavik::gui {

namespace {

// Any int is a place ReachableWindowPlace can mend; past that the text is no
// place at all (4294967295 is not the -1 its bits would make).
std::optional<int> Coordinate(const Profile& profile, const std::string& section,
                              const std::string& key) {
    return profile.findInt(section, key, INT_MIN, INT_MAX);
}

WindowRect ToWindowRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QPoint CentredPlace(const QWidget& window) {
    const QWidget* parent = window.parentWidget();
    const QScreen* screen = parent != nullptr ? parent->screen() : window.screen();
    const QRect area = screen->availableGeometry();
    const QRect owner = parent != nullptr ? parent->window()->frameGeometry() : area;
    const WindowPoint at =
        CentredOn(ToWindowRect(owner), window.width(), window.height(), ToWindowRect(area));
    return {at.x, at.y};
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
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(ToWindowRect(screen->availableGeometry()));
    const WindowPoint at =
        ReachablePlace(screens, {stored.x(), stored.y()}, size.width(), size.height());
    return {at.x, at.y};
}

void RestorePlace(QWidget& window, std::optional<QPoint> stored) {
    // What showing the window would do, done now while it has no native
    // window: a layout of fixed size or a window sized to its contents
    // takes its size here, not after its creation.
    if (QLayout* layout = window.layout()) layout->activate();
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    if (stored) window.move(ReachableWindowPlace(*stored, window.size()));
}

void RestoreDialogPlace(QWidget& dialog, std::optional<QPoint> stored) {
    RestorePlace(dialog, stored);
    if (!stored) dialog.move(CentredPlace(dialog));
}

QRect PlaceToStore(const QWidget& window) {
    return {window.pos(), window.size()};
}

}  // namespace tavik::gui

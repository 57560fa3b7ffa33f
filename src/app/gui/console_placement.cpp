#include "app/gui/console_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include "gui_common/dialog_units.h"
#include "gui_common/stored_place.h"
#include "search/gui/code_search_dlg.h"

namespace tavik::gui {

namespace {

// The Code Search window's fixed size in dialog units, as its template has it.
constexpr int kCodeSearchWidthDlu = 204;
constexpr int kCodeSearchHeightDlu = 203;

WindowRect ToWindowRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The launcher's frame stands in for the frames of windows not shown yet.
QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QSize WithFrame(const QSize& client, const QMargins& frame) {
    return client.grownBy(frame);
}

QRect AvailableArea(const QWidget& window, std::optional<QPoint> at = std::nullopt) {
    const QScreen* screen = at ? QGuiApplication::screenAt(*at) : nullptr;
    if (screen == nullptr) screen = window.screen();
    return screen->availableGeometry();
}

// A window that was never moved opens where the window system puts new
// windows: without a window manager, the top left of the work area.
WindowRect DefaultPlace(const QWidget& window, const QMargins& frame, const QRect& area) {
    const QSize size = WithFrame(window.size(), frame);
    const QPoint at = window.testAttribute(Qt::WA_Moved) ? window.pos() : area.topLeft();
    return {at.x(), at.y(), size.width(), size.height()};
}

}  // namespace

std::vector<WindowRect> WorkWindowDefaults(const QWidget& launcher, const Profile& profile,
                                           const QWidget& resultEditor, const QWidget& memEditor) {
    const QMargins frame = FrameOf(launcher);
    const QRect area = AvailableArea(launcher);
    const WindowRect screen = ToWindowRect(area);

    // The Code Search window opens where it was last closed, else centred on the launcher.
    const QSize search =
        WithFrame(DluRect(0, 0, kCodeSearchWidthDlu, kCodeSearchHeightDlu).size(), frame);
    WindowPoint searchAt =
        CentredOn(ToWindowRect(launcher.frameGeometry()), search.width(), search.height(), screen);
    if (const auto stored = StoredPlace(profile, kSearchSection, "WindowX", "WindowY")) {
        const QPoint at = ReachableWindowPlace(*stored, search);
        searchAt = {at.x(), at.y()};
    }

    return {{searchAt.x, searchAt.y, search.width(), search.height()},
            DefaultPlace(resultEditor, frame, area),
            DefaultPlace(memEditor, frame, area)};
}

QPoint ConsoleWindowPosition(const QWidget& launcher, QWidget& console,
                             std::optional<QPoint> stored,
                             const std::vector<WindowRect>& workWindows) {
    console.adjustSize();  // the size it shows with
    const QSize size = WithFrame(console.size(), FrameOf(launcher));
    ConsolePlacement placement;
    placement.screen = ToWindowRect(AvailableArea(launcher, stored));
    placement.width = size.width();
    placement.height = size.height();
    if (stored) placement.stored = WindowPoint{stored->x(), stored->y()};
    placement.launcher = ToWindowRect(launcher.frameGeometry());
    placement.workWindows = workWindows;
    const WindowPoint at = PlaceConsoleWindow(placement);
    return {at.x, at.y};
}

}  // namespace tavik::gui

/*
 * Converts Qt widget geometry into the plain rectangles and sizes that the placement rules take,
 * and converts their answers back into points. A window not shown yet is sized as its client size
 * grown by the launcher's frame margins. The work area comes from the screen holding a given
 * point, else from the launcher's screen. Code Search defaults to a place beside the launcher.
 * Editors go where they were moved, else to the work area's top left. The console window is placed
 * clear of all three work windows.
 */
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
    // Each margin is the gap between the frame and client rectangles on that side; a frame
    // starting at x 100 with a client at x 108 gives a left margin of 8.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QSize WithFrame(const QSize& client, const QMargins& frame) {
    return client.grownBy(frame);
}

QRect AvailableArea(const QWidget& window, std::optional<QPoint> at = std::nullopt) {
    // screenAt returns null for a point on no screen, and so does an absent point, so both fall
    // back to the launcher's own screen.
    const QScreen* screen = at ? QGuiApplication::screenAt(*at) : nullptr;
    if (screen == nullptr) screen = window.screen();
    return screen->availableGeometry();
}

// An editor without a place of its own opens at the top left of the work
// area (PlaceUnplacedEditor).
WindowRect EditorPlace(const QWidget& window, const QMargins& frame, const QRect& area) {
    const QSize size = WithFrame(window.size(), frame);
    // Qt sets WA_Moved once a window has been moved explicitly, so a place it was given is kept;
    // otherwise the work area's corner is used.
    const QPoint at = window.testAttribute(Qt::WA_Moved) ? window.pos() : area.topLeft();
    return {at.x(), at.y(), size.width(), size.height()};
}

QSize CodeSearchSize(const QMargins& frame) {
    return WithFrame(DluRect(0, 0, kCodeSearchWidthDlu, kCodeSearchHeightDlu).size(), frame);
}

}  // namespace

QPoint CodeSearchDefaultPlace(const QWidget& launcher) {
    const QSize size = CodeSearchSize(FrameOf(launcher));
    const WindowPoint at = PlaceBesideLauncher(ToWindowRect(AvailableArea(launcher)),
                                               ToWindowRect(launcher.frameGeometry()), size.width(),
                                               size.height(), kWindowGap);
    return {at.x, at.y};
}

void PlaceUnplacedEditor(QWidget& editor, const QWidget& launcher) {
    if (!editor.testAttribute(Qt::WA_Moved)) editor.move(AvailableArea(launcher).topLeft());
}

std::vector<WindowRect> WorkWindowDefaults(const QWidget& launcher, const Profile& profile,
                                           const QWidget& resultEditor, const QWidget& memEditor) {
    const QMargins frame = FrameOf(launcher);
    const QRect area = AvailableArea(launcher);

    // The Code Search window opens where it was last closed, else beside the launcher.
    const QSize search = CodeSearchSize(frame);
    // The default is worked out first and replaced only when the profile holds both stored
    // coordinates.
    QPoint searchAt = CodeSearchDefaultPlace(launcher);
    if (const auto stored = StoredPlace(profile, kSearchSection, "WindowX", "WindowY"))
        searchAt = ReachableWindowPlace(*stored, search);

    return {{searchAt.x(), searchAt.y(), search.width(), search.height()},
            EditorPlace(resultEditor, frame, area),
            EditorPlace(memEditor, frame, area)};
}

QPoint ConsoleWindowPosition(const QWidget& launcher, QWidget& console,
                             std::optional<QPoint> stored,
                             const std::vector<WindowRect>& workWindows) {
    console.adjustSize();  // the size it shows with
    // The console is not shown yet, so its frame is taken to be the launcher's.
    const QSize size = WithFrame(console.size(), FrameOf(launcher));
    ConsolePlacement placement;
    // A stored point picks the screen whose work area bounds the placement; without one it is the
    // launcher's screen.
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
